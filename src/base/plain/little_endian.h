#pragma once
// Little-endian numbers inside a byte buffer, as zip and PE files store them.
// Callers check that the bytes are there; these only read and write.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zelt {

inline std::uint32_t readLittle(std::string_view bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

inline void writeLittle(std::string& bytes, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// UTF-16 text as resources and settings files store it: each unit as two
// little-endian bytes, nothing added.
inline void appendUtf16Le(std::string& bytes, std::u16string_view text) {
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
}

// Whether `size` bytes from `at` lie inside `bytes`, without overflowing.
inline bool fits(std::string_view bytes, std::uint64_t at, std::uint64_t size) {
    return at <= bytes.size() && size <= bytes.size() - at;
}

}  // namespace zelt
