#include "win/mapped_view.h"

namespace zelt {

MappedView::~MappedView() {
    if (view_ != nullptr) UnmapViewOfFile(view_);
}

bool MappedView::open(const std::wstring& path) {
    if (view_ != nullptr) UnmapViewOfFile(view_);
    view_ = nullptr;
    size_ = 0;
    UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    LARGE_INTEGER fileSize{};
    if (!GetFileSizeEx(file.get(), &fileSize) || fileSize.QuadPart <= 0) return false;
    // A JVM library's headers lie at its start; a view of the first 64 MB is
    // plenty and keeps the mapping small in a 32-bit process.
    constexpr LONGLONG largestView = 64LL * 1024 * 1024;
    const SIZE_T viewSize = static_cast<SIZE_T>(fileSize.QuadPart < largestView ? fileSize.QuadPart : largestView);
    UniqueHandle mapping(CreateFileMappingW(file.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
    if (!mapping) return false;
    const void* view = MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, viewSize);
    if (view == nullptr) return false;
    file_ = std::move(file);
    mapping_ = std::move(mapping);
    view_ = view;
    size_ = viewSize;
    return true;
}

}  // namespace zelt
