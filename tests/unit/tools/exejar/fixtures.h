#pragma once
// Bytes for the tests of zelt-exejar: PE images with a certificate table,
// DER elements, and a PKCS #7 SignedData as Authenticode writes it, each
// only as complete as the readers need.
#include <cstdint>
#include <string>
#include <vector>

namespace zelt::exejar::test {

inline void putLittle(std::string& bytes, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline constexpr std::uint32_t peHeaders = 0x80;

// A PE image of `size` bytes (PE32+ when `wide`) whose security directory
// records `tableSize` bytes at `tableOffset`.
inline std::string peImage(std::size_t size, std::uint32_t tableOffset = 0, std::uint32_t tableSize = 0,
                           bool wide = true) {
    std::string bytes(size, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    putLittle(bytes, 0x3C, peHeaders, 4);
    bytes.replace(peHeaders, 4, std::string("PE\0\0", 4));
    const std::uint32_t optional = peHeaders + 24;
    const std::uint32_t directories = wide ? 112 : 96;
    putLittle(bytes, peHeaders + 20, directories + 16 * 8, 2);  // SizeOfOptionalHeader
    putLittle(bytes, optional, wide ? 0x20B : 0x10B, 2);
    putLittle(bytes, optional + directories - 4, 16, 4);  // NumberOfRvaAndSizes
    putLittle(bytes, optional + directories + 4 * 8, tableOffset, 4);
    putLittle(bytes, optional + directories + 4 * 8 + 4, tableSize, 4);
    return bytes;
}

// A WIN_CERTIFICATE entry holding `signature`, padded to 8 bytes.
inline std::string certificateEntry(const std::string& signature, std::uint16_t type = 2) {
    std::string entry(8, '\0');
    putLittle(entry, 0, static_cast<std::uint32_t>(8 + signature.size()), 4);
    putLittle(entry, 4, 0x0200, 2);
    putLittle(entry, 6, type, 2);
    entry += signature;
    entry.resize((entry.size() + 7) / 8 * 8, '\0');
    return entry;
}

// `file` with `entry` appended as its certificate table, after padding to 8
// bytes, and its security directory pointing at it.
inline std::string signedWith(std::string file, const std::string& entry) {
    file.resize((file.size() + 7) / 8 * 8, '\0');
    const auto offset = static_cast<std::uint32_t>(file.size());
    putLittle(file, peHeaders + 24 + 112 + 4 * 8, offset, 4);
    putLittle(file, peHeaders + 24 + 112 + 4 * 8 + 4, static_cast<std::uint32_t>(entry.size()), 4);
    return file + entry;
}

// One DER element, its length in the shortest form.
inline std::string encoded(std::uint8_t tag, const std::string& content) {
    std::string bytes(1, static_cast<char>(tag));
    const std::size_t length = content.size();
    if (length < 0x80) {
        bytes.push_back(static_cast<char>(length));
    } else {
        std::string digits;
        for (std::size_t rest = length; rest > 0; rest >>= 8) digits.insert(digits.begin(), static_cast<char>(rest & 0xFF));
        bytes.push_back(static_cast<char>(0x80 | digits.size()));
        bytes += digits;
    }
    return bytes + content;
}

inline std::string sequence(const std::vector<std::string>& elements) {
    std::string content;
    for (const std::string& element : elements) content += element;
    return encoded(0x30, content);
}

inline std::string oid(const std::string& content) { return encoded(0x06, content); }

inline const std::string codeSigningUsage = oid("\x2B\x06\x01\x05\x05\x07\x03\x03");
inline const std::string serverUsage = oid(std::string("\x2B\x06\x01\x05\x05\x07\x03\x01"));

// A Name with one common name.
inline std::string name(const std::string& commonName) {
    return sequence({encoded(0x31, sequence({oid("\x55\x04\x03"), encoded(0x0C, commonName)}))});
}

inline std::string extendedKeyUsage(const std::vector<std::string>& usages) {
    return sequence({oid("\x55\x1D\x25"), encoded(0x04, sequence(usages))});
}

// A key usage extension; `bits` is its first byte (0x80: digital signature).
inline std::string keyUsage(std::uint8_t bits) {
    return sequence({oid("\x55\x1D\x0F"), encoded(0x01, std::string(1, '\xFF')),
                     encoded(0x04, encoded(0x03, std::string{'\x07', static_cast<char>(bits)}))});
}

struct CertificateSpec {
    std::string subject;
    std::string issuer = "Test Root";
    std::string serial = "\x01";
    std::vector<std::string> extensions = {};
};

inline std::string certificate(const CertificateSpec& spec) {
    std::vector<std::string> tbs = {encoded(0xA0, encoded(0x02, "\x02")),  encoded(0x02, spec.serial),
                                    sequence({oid("\x2A")}),       name(spec.issuer),
                                    sequence({}),                  name(spec.subject),
                                    sequence({sequence({oid("\x2A")}), encoded(0x03, std::string(1, '\0'))})};
    if (!spec.extensions.empty()) tbs.push_back(encoded(0xA3, sequence(spec.extensions)));
    return sequence({sequence(tbs), sequence({oid("\x2A")}), encoded(0x03, std::string(1, '\0'))});
}

// A SignedData ContentInfo carrying `certificates`, signed by the holder of
// `issuer` and `serial`.
inline std::string signedData(const std::vector<std::string>& certificates, const std::string& issuer,
                              const std::string& serial) {
    std::string set;
    for (const std::string& one : certificates) set += one;
    const std::string signerInfo = sequence({encoded(0x02, "\x01"), sequence({name(issuer), encoded(0x02, serial)})});
    const std::string content = sequence({encoded(0x02, "\x01"), encoded(0x31, ""), sequence({oid("\x2B")}),
                                          encoded(0xA0, set), encoded(0x31, signerInfo)});
    return sequence({oid("\x2A\x86\x48\x86\xF7\x0D\x01\x07\x02"), encoded(0xA0, content)});
}

}  // namespace zelt::exejar::test
