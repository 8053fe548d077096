#include "pack/pe_image.h"

#include <gtest/gtest.h>

#include "pack/pack.h"
#include "pack/resource_listing.h"
#include "pack/resource_tree.h"
#include "pack_test_support.h"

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

// Where launcherLike's headers keep the fields that the crafted images change.
constexpr std::size_t optionalAt = 0x58;
constexpr std::size_t fileAlignmentAt = optionalAt + 36;
constexpr std::size_t directoriesAt = optionalAt + 112;
constexpr std::size_t textAt = optionalAt + 240;
constexpr std::size_t rsrcAt = textAt + 40;
constexpr std::size_t relocAt = rsrcAt + 40;
constexpr std::size_t rawPointer = 20;

std::string crafted(std::initializer_list<std::pair<std::size_t, std::uint32_t>> fields) {
    std::string image = launcherLike();
    for (const auto& [at, value] : fields) test::put(image, at, value, 4);
    return image;
}

// Images whose headers send the rewrite outside its buffer or make it break
// the image: the layout is refused before anything is written, whichever way
// the image comes in. The first two wrote past the end of the new image.
TEST(PeImage, RefusesCraftedLayouts) {
    const struct {
        const char* name;
        std::string image;
        const char* problem;
    } cases[] = {
        {"resources over the section table, small alignment", crafted({{fileAlignmentAt, 0x10}, {rsrcAt + rawPointer, 0x20}}),
         "a section's data overlaps its headers"},
        {"resources over the DOS header, no alignment", crafted({{fileAlignmentAt, 1}, {rsrcAt + rawPointer, 0}}),
         "a section's data overlaps its headers"},
        {"resources inside the headers", crafted({{rsrcAt + rawPointer, 0x200}}), "a section's data overlaps its headers"},
        {"resources over the code", crafted({{rsrcAt + rawPointer, 0x500}}), "two sections' data overlap"},
        {"code after the resources in the file", crafted({{textAt + rawPointer, 0x600}, {rsrcAt + rawPointer, 0x400}}),
         "a section before its resources lies after them in the file"},
        {"a resource directory larger than its section", crafted({{directoriesAt + 2 * 8 + 4, 0x10000}}),
         "its resource directory points outside its section"},
        {"base relocations larger than their section", crafted({{directoriesAt + 5 * 8 + 4, 0x400}}),
         "its base relocations point outside their section"},
        {"a debug directory inside the resources", crafted({{directoriesAt + 6 * 8, 0x2010}, {directoriesAt + 6 * 8 + 4, 0x1C}}),
         "data directory 6 points into its resources"},
        {"imports that run into the resources", crafted({{directoriesAt + 1 * 8, 0x1F00}, {directoriesAt + 1 * 8 + 4, 0x200}}),
         "data directory 1 points into its resources"},
    };
    const std::string rsrc = writeResourceSection({settingsOf("x")}, 0x2000);
    for (const auto& c : cases) {
        const auto written = withResourceSection(c.image, rsrc);
        EXPECT_FALSE(written.ok()) << c.name;
        EXPECT_NE(written.problem.find(c.problem), std::string::npos) << c.name << ": " << written.problem;
        PackRequest request;
        request.builtInSettings = "[Application]\r\n";
        const auto packed = packLauncher(c.image, request);
        EXPECT_FALSE(packed.ok()) << c.name;
    }
}

}  // namespace
}  // namespace zelt::pack
