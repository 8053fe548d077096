#include "jre/image_machine.h"

#include <gtest/gtest.h>

#include "jre/pe_machine.h"
#include "temp_folder.h"

namespace zelt {
namespace {

std::string peImage(std::uint32_t lfanew, std::uint16_t machine, std::size_t size = 1024) {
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

TEST(ImageMachine, RealFilesOfEveryShape) {
    test::TempFolder folder;
    const struct {
        const wchar_t* name;
        std::string bytes;
        std::optional<std::uint16_t> expected;
    } cases[] = {
        {L"i386.dll", peImage(0x80, machineI386), machineI386},
        {L"amd64.dll", peImage(0xF8, machineAmd64), machineAmd64},
        {L"truncated.dll", peImage(0x80, machineI386).substr(0, 0x82), std::nullopt},
        {L"empty.dll", "", std::nullopt},
        {L"text.dll", "not a library at all", std::nullopt},
        {L"far-lfanew.dll", peImage(0x7FFFFFF0, machineI386), std::nullopt},
        {L"lfanew-at-end.dll", peImage(1020, machineI386), std::nullopt},
    };
    for (const auto& c : cases) {
        folder.write(c.name, c.bytes);
        EXPECT_EQ(imageMachine(folder.file(c.name)), c.expected) << c.name;
    }
    EXPECT_EQ(imageMachine(folder.file(L"missing.dll")), std::nullopt);

    // The test program itself is an image of this build's machine.
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    EXPECT_EQ(imageMachine(self), sizeof(void*) == 8 ? machineAmd64 : machineI386);
}

}  // namespace
}  // namespace zelt
