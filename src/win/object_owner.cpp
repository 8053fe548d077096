#include "win/object_owner.h"

#include <aclapi.h>

#include <memory>

#include "win/unique_handle.h"

namespace zelt {
namespace {

struct LocalFreeDeleter {
    void operator()(void* memory) const { LocalFree(memory); }
};

}  // namespace

CurrentUser::CurrentUser() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return;
    const UniqueHandle owned(token);
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    if (size < sizeof(TOKEN_USER)) return;
    std::vector<unsigned char> buffer(size);
    if (!GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) return;
    buffer_ = std::move(buffer);
}

PSID CurrentUser::sid() const {
    return buffer_.empty() ? nullptr : reinterpret_cast<const TOKEN_USER*>(buffer_.data())->User.Sid;
}

bool CurrentUser::owns(HANDLE object) const {
    if (sid() == nullptr) return false;
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(object, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                        &descriptor) != ERROR_SUCCESS) {
        return false;
    }
    // The owner points into the descriptor.
    const std::unique_ptr<void, LocalFreeDeleter> freed(descriptor);
    return owner != nullptr && EqualSid(owner, sid());
}

OwnedByUser::OwnedByUser(const CurrentUser& user) {
    if (user.sid() == nullptr) return;
    valid_ = InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) &&
             SetSecurityDescriptorOwner(&descriptor_, user.sid(), FALSE);
    attributes_ = {sizeof(attributes_), &descriptor_, FALSE};
}

}  // namespace zelt
