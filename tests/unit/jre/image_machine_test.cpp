#include "jre/image_machine.h"

#include <gtest/gtest.h>

#include "jre/plain/pe_machine.h"
#include "temp_folder.h"
#include "pe_image.h"

namespace zelt {
namespace {

using test::peImage;

TEST(ImageMachine, RealFilesOfEveryShape) {
    test::TempFolder folder;
    const struct {
        const wchar_t* name;
        std::string bytes;
        std::optional<std::uint16_t> expected;
    } cases[] = {
        {L"i386.dll", peImage(0x80, machineI386, 1024), machineI386},
        {L"amd64.dll", peImage(0xF8, machineAmd64, 1024), machineAmd64},
        {L"truncated.dll", peImage(0x80, machineI386, 1024).substr(0, 0x82), std::nullopt},
        {L"empty.dll", "", std::nullopt},
        {L"text.dll", "not a library at all", std::nullopt},
        {L"far-lfanew.dll", peImage(0x7FFFFFF0, machineI386, 1024), std::nullopt},
        {L"lfanew-at-end.dll", peImage(1020, machineI386, 1024), std::nullopt},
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
