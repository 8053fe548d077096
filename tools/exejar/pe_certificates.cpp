#include "exejar/pe_certificates.h"

#include <string>

#include "base/plain/little_endian.h"

namespace zelt::exejar {
namespace {

constexpr std::uint32_t peSignature = 0x00004550;  // "PE\0\0"
constexpr std::size_t fileHeaderSize = 20;
constexpr std::uint16_t pe32Magic = 0x10B;
constexpr std::uint16_t pe32PlusMagic = 0x20B;
constexpr std::uint32_t securityDirectory = 4;
constexpr std::size_t certificateHeaderSize = 8;  // WIN_CERTIFICATE without its bytes
constexpr std::uint16_t pkcsSignedData = 0x0002;  // WIN_CERT_TYPE_PKCS_SIGNED_DATA

struct DirectoryLayout {
    std::size_t countAt;       // NumberOfRvaAndSizes, from the optional header's start
    std::size_t directoriesAt; // the first data directory, likewise
};

}  // namespace

Outcome<CertificateTable> certificateTable(std::string_view file) {
    using Result = Outcome<CertificateTable>;
    if (!fits(file, 0, 0x40) || file[0] != 'M' || file[1] != 'Z') return Result::failure("it is not a PE image");
    const std::uint64_t headers = readLittle(file, 0x3C, 4);
    if (!fits(file, headers, 4 + fileHeaderSize) || readLittle(file, headers, 4) != peSignature) {
        return Result::failure("it is not a PE image");
    }
    const std::uint64_t optional = headers + 4 + fileHeaderSize;
    const std::uint32_t optionalSize = readLittle(file, headers + 4 + 16, 2);
    if (optionalSize < 2 || !fits(file, optional, optionalSize)) {
        return Result::failure("its optional header is cut off");
    }
    DirectoryLayout layout{};
    switch (readLittle(file, optional, 2)) {
    case pe32Magic:
        layout = {92, 96};
        break;
    case pe32PlusMagic:
        layout = {108, 112};
        break;
    default:
        return Result::failure("its optional header is of an unknown kind");
    }
    const std::size_t entryAt = layout.directoriesAt + securityDirectory * 8;
    if (optionalSize < entryAt + 8 || readLittle(file, optional + layout.countAt, 4) <= securityDirectory) {
        return Result{};  // no room for a security directory: an image that cannot be signed
    }
    const CertificateTable table{readLittle(file, optional + entryAt, 4), readLittle(file, optional + entryAt + 4, 4)};
    if (table.present() && !fits(file, table.offset, table.size)) {
        return Result::failure("its certificate table (" + std::to_string(table.size) + " bytes at byte " +
                               std::to_string(table.offset) + ") lies outside the file");
    }
    return Result{table, {}};
}

Outcome<std::string_view> authenticodeSignature(std::string_view file, CertificateTable table) {
    using Result = Outcome<std::string_view>;
    if (table.size < certificateHeaderSize) return Result::failure("its certificate table is empty");
    const std::uint32_t length = readLittle(file, table.offset, 4);
    if (length < certificateHeaderSize || length > table.size) {
        return Result::failure("the first entry of its certificate table does not fit into the table");
    }
    if (readLittle(file, table.offset + 6, 2) != pkcsSignedData) {
        return Result::failure("the first entry of its certificate table is no Authenticode signature");
    }
    return Result{file.substr(table.offset + certificateHeaderSize, length - certificateHeaderSize), {}};
}

}  // namespace zelt::exejar
