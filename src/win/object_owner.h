#pragma once
// Owners of kernel objects: the user of this process's token, given as the
// owner of an object it creates, and compared with the owner of an object
// that already existed under the name asked for.
#include <windows.h>

#include <vector>

namespace zelt {

// The user of this process's token; no SID when the token cannot be read.
class CurrentUser {
public:
    CurrentUser();

    PSID sid() const;
    bool owns(HANDLE object) const;

private:
    std::vector<unsigned char> buffer_;  // a TOKEN_USER and the SID it points into
};

// Security attributes that make the token's user the owner of the object
// created with them; the DACL stays the token's default. Null (default
// security) when there is no user to name.
class OwnedByUser {
public:
    explicit OwnedByUser(const CurrentUser& user);
    OwnedByUser(const OwnedByUser&) = delete;
    OwnedByUser& operator=(const OwnedByUser&) = delete;

    SECURITY_ATTRIBUTES* attributes() { return valid_ ? &attributes_ : nullptr; }

private:
    SECURITY_DESCRIPTOR descriptor_{};
    SECURITY_ATTRIBUTES attributes_{};
    bool valid_ = false;
};

}  // namespace zelt
