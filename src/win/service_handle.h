#pragma once
// The owner of a handle of the service manager's: the manager itself or one
// of its services, both closed with CloseServiceHandle.
#include <windows.h>

#include <memory>
#include <type_traits>

namespace zelt {

struct ServiceHandleClose {
    void operator()(SC_HANDLE handle) const { CloseServiceHandle(handle); }
};
using ServiceHandle = std::unique_ptr<std::remove_pointer_t<SC_HANDLE>, ServiceHandleClose>;

}  // namespace zelt
