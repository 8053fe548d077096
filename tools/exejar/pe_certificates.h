#pragma once
// The certificate table of a PE image: where its security directory says the
// Authenticode signature lies. Reads only inside the bytes it is given.
#include <cstdint>
#include <string_view>

#include "common/outcome.h"

namespace zelt::exejar {

using tools::Outcome;

struct CertificateTable {
    std::uint32_t offset = 0;  // a file offset, unlike every other directory's address
    std::uint32_t size = 0;    // 0 for an image that is not signed

    bool present() const { return size != 0; }
};

// Where the certificate table of the PE image `file` lies; a problem when
// `file` is no PE image or the table lies outside it.
Outcome<CertificateTable> certificateTable(std::string_view file);

// The PKCS #7 SignedData of the table's first entry; a problem when that
// entry is cut off or not an Authenticode signature.
Outcome<std::string_view> authenticodeSignature(std::string_view file, CertificateTable table);

}  // namespace zelt::exejar
