#pragma once
// Reads ASN.1 elements one after another: DER, and the indefinite lengths
// of BER that some signers write into a signature. Only what certificates
// and PKCS #7 use: one-byte tags, lengths of up to four bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelt::exejar {

namespace der {
inline constexpr std::uint8_t boolean = 0x01;
inline constexpr std::uint8_t integer = 0x02;
inline constexpr std::uint8_t bitString = 0x03;
inline constexpr std::uint8_t octetString = 0x04;
inline constexpr std::uint8_t objectIdentifier = 0x06;
inline constexpr std::uint8_t sequence = 0x30;
inline constexpr std::uint8_t set = 0x31;
// [n] of a constructed, context-specific element.
constexpr std::uint8_t context(int n) { return static_cast<std::uint8_t>(0xA0 + n); }
// [n] of a primitive, context-specific element.
constexpr std::uint8_t contextPrimitive(int n) { return static_cast<std::uint8_t>(0x80 + n); }
}  // namespace der

struct DerElement {
    std::uint8_t tag = 0;
    std::string_view content;  // without the end-of-contents octets of an indefinite length
    std::string_view whole;    // tag and length octets included
};

class DerReader {
public:
    explicit DerReader(std::string_view bytes) : rest_(bytes) {}
    // It reads the bytes where they are: a temporary would be gone.
    explicit DerReader(std::string&&) = delete;

    bool atEnd() const { return rest_.empty(); }

    // The next element; nothing, and nothing read, when the bytes there are
    // not one whole element.
    std::optional<DerElement> next();

    // The next element when its tag is `tag`; otherwise nothing, and nothing read.
    std::optional<DerElement> nextIf(std::uint8_t tag);

private:
    std::string_view rest_;
};

// The content of `element` read as elements.
inline DerReader inside(const DerElement& element) { return DerReader(element.content); }

}  // namespace zelt::exejar
