#pragma once
// The launcher's text is UTF-16 (wchar_t holds one unit on every platform
// here); these convert it to and from the bytes of files. Malformed input
// never fails.
#include <string>
#include <string_view>

namespace zelt {

// UTF-8 of UTF-16 text; a lone surrogate becomes U+FFFD.
std::string toUtf8(std::wstring_view text);

// UTF-16 of UTF-8 bytes (without a byte-order mark): each malformed byte
// becomes U+FFFD.
std::wstring fromUtf8(std::string_view bytes);

// UTF-16 of little-endian UTF-16 bytes (without a byte-order mark); an odd
// last byte is dropped.
std::wstring fromUtf16Le(std::string_view bytes);

}  // namespace zelt
