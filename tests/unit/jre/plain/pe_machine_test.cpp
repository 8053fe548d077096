#include "jre/plain/pe_machine.h"
#include "pe_image.h"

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

TEST(PeMachine, ALibraryGoesToThePairOnlyWhenThePairIsBuiltForIt) {
    constexpr std::optional<std::uint16_t> unknown;
    const struct {
        std::optional<std::uint16_t> library;
        std::optional<std::uint16_t> pair;
        std::uint16_t own;
        bool handsOver;
    } cases[] = {
        // The pair of the library's machine takes it.
        {machineAmd64, machineAmd64, machineI386, true},
        {machineI386, machineI386, machineAmd64, true},
        // A library of this launcher's own machine stays, whatever the pair.
        {machineI386, machineAmd64, machineI386, false},
        {machineAmd64, machineAmd64, machineAmd64, false},
        // A third machine, with a pair that is this launcher or its twin.
        {machineArm64, machineAmd64, machineAmd64, false},
        {machineArm64, machineAmd64, machineI386, false},
        // A library that the pair cannot load either.
        {machineI386, machineArm64, machineAmd64, false},
        {machineI386, machineAmd64, machineAmd64, false},
        // Unreadable headers.
        {unknown, machineAmd64, machineI386, false},
        {unknown, unknown, machineI386, false},
        {machineAmd64, unknown, machineI386, true},
        {machineI386, unknown, machineI386, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(handsOverToPair(c.library, c.pair, c.own), c.handsOver)
            << std::hex << c.library.value_or(0) << " " << c.pair.value_or(0) << " " << c.own;
    }
}

}  // namespace
}  // namespace zelt
