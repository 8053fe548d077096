#pragma once
// A read-only view of a whole file, for reading headers without copying.
#include <windows.h>

#include <cstddef>
#include <string>

#include "win/unique_handle.h"

namespace zelt {

class MappedView {
public:
    MappedView() = default;
    MappedView(const MappedView&) = delete;
    MappedView& operator=(const MappedView&) = delete;
    ~MappedView();

    // False when the file cannot be opened, is empty or cannot be mapped.
    bool open(const std::wstring& path);

    const unsigned char* data() const { return static_cast<const unsigned char*>(view_); }
    std::size_t size() const { return size_; }

private:
    UniqueHandle file_;
    UniqueHandle mapping_;
    const void* view_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace zelt
