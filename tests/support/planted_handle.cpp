#include "planted_handle.h"

#include "harness_error.h"

namespace zelt::test {

PlantedHandle::PlantedHandle(std::wstring_view tag)
    : name_(L"zelt-scenario-planted-" + std::wstring(tag) + L"-" + std::to_wstring(GetCurrentProcessId())) {
    SECURITY_ATTRIBUTES inheritable{sizeof(inheritable), nullptr, TRUE};
    handle_ = CreateEventW(&inheritable, TRUE, FALSE, name_.c_str());
    if (handle_ == nullptr) throwWindowsError("cannot create the event", name_, GetLastError());
}

void PlantedHandle::dropOwn() {
    if (handle_ != nullptr) CloseHandle(handle_);
    handle_ = nullptr;
}

bool PlantedHandle::heldElsewhere() const {
    const HANDLE found = OpenEventW(SYNCHRONIZE, FALSE, name_.c_str());
    if (found == nullptr) return false;
    CloseHandle(found);
    return true;
}

}  // namespace zelt::test
