#pragma once
// A minimal PE image for tests of the machine check: the DOS header with its
// e_lfanew, the NT signature and the file header's Machine field, in a file
// of the given size. An e_lfanew too large for the size writes no header.
#include <cstddef>
#include <cstdint>
#include <string>

namespace zelt::test {

inline std::string peImage(std::uint32_t lfanew, std::uint16_t machine, std::size_t size = 512) {
    std::string bytes(size, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    for (int i = 0; i < 4; ++i) bytes[0x3C + i] = static_cast<char>((lfanew >> (8 * i)) & 0xFF);
    if (lfanew + 6 <= size) {
        bytes.replace(lfanew, 4, std::string("PE\0\0", 4));
        bytes[lfanew + 4] = static_cast<char>(machine & 0xFF);
        bytes[lfanew + 5] = static_cast<char>(machine >> 8);
    }
    return bytes;
}

}  // namespace zelt::test
