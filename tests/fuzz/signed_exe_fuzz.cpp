// A signed executable and its signature, from whatever bytes a signing
// service hands back: the check names a problem or passes a file whose
// certificate table ends it, and the signature's certificates are read
// without reading past them.
#include <string>

#include "exejar/der.h"
#include "exejar/executable_jar.h"
#include "exejar/pe_certificates.h"
#include "exejar/signer_certificate.h"
#include "fuzz_support.h"

using namespace zelt::exejar;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    const SignedExeCheck check = checkSignedExe(bytes, size > 0 && (data[size - 1] & 1) != 0);
    if (check.ok()) {
        const auto table = certificateTable(bytes);
        zelt::fuzz::check(table.ok() && table.value.present() &&
                              std::uint64_t{table.value.offset} + table.value.size == size,
                          "a file that passes ends with its certificate table");
    }

    // The bytes as a signature of their own, as the table holds it.
    const auto signer = signerCertificate(bytes);
    if (signer.ok()) codeSigningProblem(signer.value);

    DerReader reader(bytes);
    std::size_t read = 0;
    while (const auto element = reader.next()) {
        zelt::fuzz::check(element->whole.size() >= 2 && element->content.size() < element->whole.size(),
                          "an element has its tag and length");
        read += element->whole.size();
    }
    zelt::fuzz::check(read <= size, "the elements lie inside the bytes");
    return 0;
}
