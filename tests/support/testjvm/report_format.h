#pragma once
// The report file of the test runtime: one "key=value" line per fact,
// appended and flushed as it happens, so that a process that ends abruptly
// (System.exit, a trap) still leaves everything it did behind. Keys are ASCII;
// a key may repeat (the reader keeps every occurrence in order). Values come
// in three encodings, fixed per key (README.md lists every key):
//   - plain ASCII: numbers in decimal, flags as 0/1, Java class names;
//   - bytes: narrow texts exactly as the VM received them (VM options, class
//     names given to FindClass), with every byte outside 0x20..0x7E and "%"
//     itself written as %HH;
//   - units: UTF-16 texts (arguments, environment, paths) as four upper-case
//     hex digits per code unit, nothing between them, so that any sequence of
//     units, unpaired surrogates included, survives exactly.
// Header-only and free of Windows headers: the DLL writes with it and the
// scenario tests read with it (test_report.h).
#include <cstdint>
#include <string>
#include <string_view>

namespace zelt::testjvm {

// Process exit codes of the test runtime itself.
constexpr std::uint32_t trapExitCode = 0x7E57;    // an unimplemented table slot was called
constexpr std::uint32_t misuseExitCode = 0x7E58;  // an implemented function was misused
// DestroyJavaVM met a thread that ended while still attached: a real VM keeps
// counting it and waits for ever, so the test runtime ends the process instead.
constexpr std::uint32_t abandonedExitCode = 0x7E59;

inline std::string encodeBytes(std::string_view bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c <= 0x7E && c != '%') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 0xF];
        }
    }
    return out;
}

inline int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A malformed escape is kept as it stands.
inline std::string decodeBytes(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexDigitValue(text[i + 1]) >= 0 &&
            hexDigitValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexDigitValue(text[i + 1]) * 16 + hexDigitValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

inline std::string encodeUnits(std::u16string_view units)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(units.size() * 4);
    for (char16_t unit : units) {
        for (int shift = 12; shift >= 0; shift -= 4) out += digits[(unit >> shift) & 0xF];
    }
    return out;
}

// Stops at the first group that is not four hex digits.
inline std::u16string decodeUnits(std::string_view text)
{
    std::u16string out;
    for (std::size_t i = 0; i + 4 <= text.size(); i += 4) {
        unsigned value = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            int digit = hexDigitValue(text[i + k]);
            if (digit < 0) return out;
            value = value * 16 + static_cast<unsigned>(digit);
        }
        out += static_cast<char16_t>(value);
    }
    return out;
}

}  // namespace zelt::testjvm
