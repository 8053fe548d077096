#pragma once
// Scoped owners of Windows handles. Both null and INVALID_HANDLE_VALUE count
// as "no handle", since Windows uses either depending on the call; owners are
// movable, not copyable, and close their handle with the call that fits it.
#include <windows.h>

#include <utility>

namespace zelt {

template <BOOL(WINAPI* close)(HANDLE)>
class ScopedHandle {
public:
    ScopedHandle() = default;
    explicit ScopedHandle(HANDLE handle) : handle_(handle) {}
    ScopedHandle(ScopedHandle&& other) noexcept : handle_(other.release()) {}
    ScopedHandle& operator=(ScopedHandle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;
    ~ScopedHandle() { reset(); }

    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    explicit operator bool() const { return valid(); }

    HANDLE release() { return std::exchange(handle_, nullptr); }
    void reset(HANDLE handle = nullptr) {
        if (valid()) close(handle_);
        handle_ = handle;
    }

private:
    HANDLE handle_ = nullptr;
};

// Kernel objects: files, mappings, threads, events.
using UniqueHandle = ScopedHandle<&CloseHandle>;
// Directory searches (FindFirstFileW), which FindClose ends.
using FindHandle = ScopedHandle<&FindClose>;

}  // namespace zelt
