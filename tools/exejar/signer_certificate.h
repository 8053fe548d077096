#pragma once
// The certificate that made an Authenticode signature, and whether it may
// sign code: signing tools sign with any certificate, and Windows then
// rejects the signature, so the build looks before it ships the file.
#include <string>
#include <string_view>

#include "common/outcome.h"

namespace zelt::exejar {

using tools::Outcome;

struct SignerCertificate {
    std::string subject;              // its common name, "" when it has none in plain text
    bool listsUsages = false;         // it has an extended key usage extension
    bool codeSigning = false;         // ... that lists code signing
    bool keyUsageWithoutSigning = false;  // its key usage extension leaves out digital signatures
};

// The certificate, among those a PKCS #7 SignedData carries, whose issuer
// and serial number its first signer names; a problem when the bytes are no
// SignedData or carry no such certificate.
Outcome<SignerCertificate> signerCertificate(std::string_view signedData);

// Why `certificate` may not sign code, "" when it may: an extended key usage
// extension must list code signing, and a key usage extension must allow
// digital signatures (a certificate without them is not restricted).
std::string codeSigningProblem(const SignerCertificate& certificate);

}  // namespace zelt::exejar
