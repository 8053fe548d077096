#include "instance/plain/instance_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace zelt {
namespace {

using Block = std::array<std::uint8_t, argumentBlockSize>;

TextList roundTrip(const TextList& arguments) {
    Block block{};
    EXPECT_TRUE(writeArgumentBlock(arguments, block));
    return readArgumentBlock(block);
}

TEST(InstanceBlock, NameIsThePathWithUnderscoresForBackslashes) {
    EXPECT_EQ(instanceNameOf(L"C:\\Program Files\\App\\app.exe"), L"C:_Program Files_App_app.exe");
    EXPECT_EQ(instanceNameOf(L"\\\\server\\share\\A.exe"), L"__server_share_A.exe");
}

TEST(InstanceBlock, WhatAPrimaryReceives) {
    struct Case {
        TextList written;
        TextList received;
    };
    const Case cases[] = {
        {{L"a", L"b c"}, {L"a", L"b c"}},
        {{}, {L""}},                       // no arguments: one empty text
        {{L"a", L"", L"c"}, {L"a"}},       // an empty argument ends the list
        {{L"", L"b"}, {L"", L"b"}},        // a leading one is no two zero units in a row
        {{L"\x0391\x03B8", L"\xD83D\xDE00"}, {L"\x0391\x03B8", L"\xD83D\xDE00"}},
    };
    for (const Case& c : cases) EXPECT_EQ(roundTrip(c.written), c.received);
}

TEST(InstanceBlock, TheListFitsUpToTheBlocksSize) {
    // 2 x 518 + 2 + 2 = 1040 bytes fits; one unit more does not.
    const TextList fits{std::wstring(518, L'x')};
    const TextList tooLong{std::wstring(519, L'x')};
    EXPECT_EQ(argumentBlockBytes(fits), 1040u);
    EXPECT_EQ(argumentBlockBytes(tooLong), 1042u);
    EXPECT_TRUE(fitsArgumentBlock(fits));
    EXPECT_FALSE(fitsArgumentBlock(tooLong));
    EXPECT_EQ(roundTrip(fits), fits);

    Block block;
    block.fill(0xAB);
    EXPECT_FALSE(writeArgumentBlock(tooLong, block));
    EXPECT_EQ(block[0], 0xAB) << "a list that does not fit leaves the block as it was";
    EXPECT_EQ(argumentBlockBytes({L"ab", L"c"}), 2u + 6 + 4);
}

TEST(InstanceBlock, WritingZeroesWhatAnEarlierListLeft) {
    Block block{};
    ASSERT_TRUE(writeArgumentBlock({std::wstring(100, L'x'), L"second"}, block));
    ASSERT_TRUE(writeArgumentBlock({L"y"}, block));
    EXPECT_EQ(readArgumentBlock(block), TextList{L"y"});
    EXPECT_TRUE(std::all_of(block.begin() + 2, block.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(InstanceBlock, UnitsAreLittleEndian) {
    Block block{};
    ASSERT_TRUE(writeArgumentBlock({L"\x0102"}, block));
    EXPECT_EQ(block[0], 0x02);
    EXPECT_EQ(block[1], 0x01);
}

TEST(InstanceBlock, AForeignBlockWithoutAnEndStopsAtItsSize) {
    Block block;
    block.fill('z');
    const TextList read = readArgumentBlock(block);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].size(), argumentBlockSize / 2);
}

TEST(InstanceBlock, FieldsAreLittleEndian) {
    std::array<std::uint8_t, instanceBlockSize> block{};
    writeBlockField(block, primaryProcessOffset, 0x11223344u);
    EXPECT_EQ(block[4], 0x44);
    EXPECT_EQ(block[7], 0x11);
    EXPECT_EQ(readBlockField(block, primaryProcessOffset), 0x11223344u);
    EXPECT_EQ(readBlockField(block, listenerThreadOffset), 0u);
}

}  // namespace
}  // namespace zelt
