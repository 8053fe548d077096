#include "jre/pe_machine.h"

#include <gtest/gtest.h>

#include <string>

namespace zelt {
namespace {

std::string peImage(std::uint32_t lfanew, std::uint16_t machine, std::size_t size = 512) {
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

std::optional<std::uint16_t> machineOf(const std::string& bytes) {
    return peMachine(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

TEST(PeMachine, ReadsTheMachineOrNothingWithoutOverreading) {
    EXPECT_EQ(machineOf(peImage(0x80, machineI386)), machineI386);
    EXPECT_EQ(machineOf(peImage(0x80, machineAmd64)), machineAmd64);
    // The header right at the end of the file still fits.
    EXPECT_EQ(machineOf(peImage(506, machineAmd64)), machineAmd64);

    const std::string cases[] = {
        "",
        "MZ",
        std::string(63, 'M'),
        peImage(0x80, machineI386).substr(0, 0x83),  // cut inside the signature
        peImage(0x80, machineI386).substr(0, 0x85),  // cut inside the machine field
        peImage(0xFFFFFFF0u, machineI386),           // e_lfanew far past the end
        peImage(0x7FFFFFFF, machineI386),
        peImage(507, machineI386),  // one byte short
        std::string(512, 'x'),      // not a PE at all
    };
    for (const auto& bytes : cases) EXPECT_FALSE(machineOf(bytes).has_value()) << bytes.size();

    std::string noSignature = peImage(0x80, machineI386);
    noSignature[0x80] = 'N';
    EXPECT_FALSE(machineOf(noSignature).has_value());
    EXPECT_FALSE(peMachine(nullptr, 100).has_value());
}

}  // namespace
}  // namespace zelt
