#include "pe_image.h"

#include <gtest/gtest.h>

#include "pack_test_support.h"
#include "resource_tree.h"

namespace zelt::pack {
namespace {

using test::get;
using test::testImage;

Resource settingsOf(std::string data) {
    Resource resource;
    resource.type.id = 256;
    resource.name.id = 1;
    resource.language = 0x409;
    resource.data = std::move(data);
    return resource;
}

std::string section(std::string bytes) {
    bytes.resize((bytes.size() + 0x1FF) / 0x200 * 0x200, '\0');
    return bytes;
}

std::string launcherLike() {
    const std::string relocations = section(std::string("\x00\x10\x00\x00\x0c\x00\x00\x00\x08\xa0\x00\x00", 12));
    return testImage({{".text", 0x1000, std::string(0x200, '\xC3')},
                      {".rsrc", 0x2000, section(writeResourceSection({settingsOf("[Application]\r\n")}, 0x2000))},
                      {".reloc", 0x3000, relocations}});
}

// Larger resources than the section held move the base relocations on, and
// every header that counts sizes follows.
TEST(PeImage, ResourcesThatGrowMoveTheRelocationsAndTheSizes) {
    const std::string image = launcherLike();
    const std::string big(9000, 'x');
    const auto written = withResourceSection(image, writeResourceSection({settingsOf(big)}, 0x2000));
    ASSERT_TRUE(written.ok()) << written.problem;
    const auto layout = readPeLayout(written.value);
    ASSERT_TRUE(layout.ok()) << layout.problem;
    ASSERT_EQ(layout.value.sections.size(), 3u);
    const PeSection& resources = layout.value.sections[1];
    const PeSection& relocations = layout.value.sections[2];
    EXPECT_EQ(resources.virtualAddress, 0x2000u);
    EXPECT_EQ(resources.rawSize % 0x200, 0u);
    EXPECT_GE(resources.rawSize, resources.virtualSize);
    EXPECT_EQ(relocations.virtualAddress, 0x5000u);  // 0x2000 + 9000 and more, on a 0x1000 boundary
    EXPECT_EQ(relocations.rawPointer, resources.rawPointer + resources.rawSize);
    EXPECT_EQ(dataDirectory(written.value, layout.value, relocationDirectory), (std::pair<std::uint32_t, std::uint32_t>{0x5000, 12}));
    EXPECT_EQ(dataDirectory(written.value, layout.value, resourceDirectory).second, resources.virtualSize);
    EXPECT_EQ(written.value.substr(relocations.rawPointer, 12), image.substr(0x800, 12));
    EXPECT_EQ(get(written.value, layout.value.optionalHeaderAt + 56, 4), 0x6000u);  // SizeOfImage
    EXPECT_EQ(get(written.value, layout.value.optionalHeaderAt + 64, 4), peChecksum(written.value, layout.value));
    EXPECT_EQ(written.value.size(), std::size_t{relocations.rawPointer} + relocations.rawSize);

    const auto read = readResourceSection(written.value.substr(resources.rawPointer, resources.virtualSize), 0x2000);
    ASSERT_TRUE(read.ok()) << read.problem;
    ASSERT_EQ(read.value.size(), 1u);
    EXPECT_EQ(read.value[0].data, big);
    // Back to the small resources: the sections as they were at first.
    const auto shrunk = withResourceSection(written.value, writeResourceSection({settingsOf("[Application]\r\n")}, 0x2000));
    ASSERT_TRUE(shrunk.ok());
    EXPECT_EQ(shrunk.value.substr(0x400), image.substr(0x400));
    EXPECT_EQ(get(shrunk.value, 0x58 + 56, 4), 0x4000u);
}

TEST(PeImage, RefusesWhatRewritingWouldBreak) {
    const std::string image = launcherLike();
    std::string signedImage = image;
    test::put(signedImage, 0x58 + 112 + 4 * 8, static_cast<std::uint32_t>(image.size()), 4);
    test::put(signedImage, 0x58 + 112 + 4 * 8 + 4, 8, 4);
    signedImage += std::string(8, '\0');
    const std::string rsrc = section(writeResourceSection({settingsOf("x")}, 0x2000));
    const struct {
        const char* name;
        std::string image;
        const char* problem;
    } cases[] = {
        {"no executable", "plain text, long enough to be read as a DOS header of sixty-four bytes......", "not a Windows executable"},
        {"signed", signedImage, "it is signed"},
        {"a jar appended", image + "PK\x05\x06", "data after its last section"},
        {"data after the resources",
         testImage({{".text", 0x1000, std::string(0x200, '\xC3')}, {".rsrc", 0x2000, rsrc}, {".data", 0x3000, std::string(0x200, 'd')}}),
         "a section other than the base relocations follows"},
        {"no resources", testImage({{".text", 0x1000, std::string(0x200, '\xC3')}}), "no resource section"},
        {"cut short", image.substr(0, 0x150), "cut short"},
    };
    for (const auto& c : cases) {
        const auto written = withResourceSection(c.image, rsrc);
        EXPECT_FALSE(written.ok()) << c.name;
        EXPECT_NE(written.problem.find(c.problem), std::string::npos) << c.name << ": " << written.problem;
    }
}

}  // namespace
}  // namespace zelt::pack
