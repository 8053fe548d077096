#include "win/shared_memory.h"

namespace zelt {

SharedMemory::Opening SharedMemory::open(const std::wstring& name, std::size_t size) {
    close();
    OwnedByUser security(user_);
    mapping_.reset(CreateFileMappingW(INVALID_HANDLE_VALUE, security.attributes(), PAGE_READWRITE, 0,
                                      static_cast<DWORD>(size), name.c_str()));
    error_ = GetLastError();
    if (!mapping_) return Opening::Failed;
    const bool existed = error_ == ERROR_ALREADY_EXISTS;
    view_ = MapViewOfFile(mapping_.get(), FILE_MAP_WRITE, 0, 0, 0);
    if (view_ == nullptr) {
        error_ = GetLastError();
        mapping_.reset();
        return Opening::Failed;
    }
    size_ = size;
    error_ = 0;
    return existed ? Opening::Existing : Opening::Created;
}

void SharedMemory::close() {
    if (view_ != nullptr) UnmapViewOfFile(view_);
    view_ = nullptr;
    size_ = 0;
    mapping_.reset();
}

bool SharedMemory::committed(std::size_t size) const {
    MEMORY_BASIC_INFORMATION region{};
    // One region: pages of one state and protection from the view's start.
    return view_ != nullptr && VirtualQuery(view_, &region, sizeof(region)) == sizeof(region) &&
           region.State == MEM_COMMIT && region.RegionSize >= size &&
           (region.Protect & (PAGE_GUARD | PAGE_NOACCESS)) == 0;
}

}  // namespace zelt
