#include "jre/pe_machine.h"
#include "../pe_image.h"

#include <gtest/gtest.h>

#include <string>

namespace zelt {
namespace {

using test::peImage;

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
