#pragma once
// A named block of paging-file memory that the processes of one logon
// session share, mapped whole for reading and writing. Another process may
// have made the block under the name first; the checks below tell whether
// it is what a process of this user made.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "win/object_owner.h"
#include "win/unique_handle.h"

namespace zelt {

class SharedMemory {
public:
    enum class Opening { Failed, Created, Existing };

    SharedMemory() = default;
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;
    ~SharedMemory() { close(); }

    // Creates the block, zero-filled and owned by the token's user, or opens
    // the one that exists under the name. On Failed, error() tells why.
    Opening open(const std::wstring& name, std::size_t size);
    void close();

    // The bytes asked for at open; empty when nothing is open. A block that
    // another process made may be smaller: committed() tells before a read.
    std::span<std::uint8_t> bytes() const { return {static_cast<std::uint8_t*>(view_), view_ ? size_ : 0}; }
    DWORD error() const { return error_; }

    // The block's owner is the token's user.
    bool ownedByUser() const { return user_.owns(mapping_.get()); }
    // The first `size` bytes of the view are committed memory: a block made
    // with SEC_RESERVE and nothing committed faults on the first read.
    bool committed(std::size_t size) const;

private:
    CurrentUser user_;
    UniqueHandle mapping_;
    void* view_ = nullptr;
    std::size_t size_ = 0;
    DWORD error_ = 0;
};

}  // namespace zelt
