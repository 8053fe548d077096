#include <gtest/gtest.h>

#include "pack/dialog_template.h"
#include "pack/icon_file.h"
#include "pack/pack.h"
#include "pack/pe_image.h"
#include "pack/resource_tree.h"
#include "pack/string_block.h"
#include "pack/version_record.h"
#include "pack_test_support.h"

namespace zelt::pack {
namespace {

using test::get;
using test::put;

Resource resourceOf(ResourceKey type, ResourceKey name, std::uint16_t language, std::string data) {
    return Resource{std::move(type), std::move(name), language, 0, std::move(data)};
}

// Windows looks entries up by a binary search: names first, upper-cased and
// in order, then numbers in order; every resource reads back as written.
TEST(ResourceTree, WritesTheTreeWindowsSearchesAndReadsItBack) {
    const std::vector<Resource> resources = {
        resourceOf(ResourceKey::number(24), ResourceKey::number(1), 0x409, "<assembly/>"),
        resourceOf(ResourceKey::named(u"zeta"), ResourceKey::number(2), 0, "z"),
        resourceOf(ResourceKey::number(3), ResourceKey::number(2), 0x409, "second image"),
        resourceOf(ResourceKey::named(u"Alpha"), ResourceKey::named(u"b"), 0x407, "named"),
        resourceOf(ResourceKey::number(3), ResourceKey::number(1), 0x409, "first image"),
        resourceOf(ResourceKey::number(3), ResourceKey::number(1), 0x407, "first image, German"),
    };
    const std::string section = writeResourceSection(resources, 0x9C000);
    const auto read = readResourceSection(section, 0x9C000);
    ASSERT_TRUE(read.ok()) << read.problem;
    const std::vector<std::string> order = {"named", "z", "first image, German", "first image", "second image", "<assembly/>"};
    ASSERT_EQ(read.value.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(read.value[i].data, order[i]) << i;
    EXPECT_EQ(read.value[0].type.name, u"Alpha");
    EXPECT_EQ(read.value[0].name.name, u"b");
    EXPECT_EQ(read.value[0].language, 0x407);
    EXPECT_EQ(get(section, 12, 2), 2u);  // named types
    EXPECT_EQ(get(section, 14, 2), 2u);  // numbered types
    EXPECT_EQ(findResource(read.value, 24, 1)->data, "<assembly/>");
    EXPECT_EQ(writeResourceSection(read.value, 0x9C000), section);
}

TEST(ResourceTree, RefusesTreesThatLeaveTheSectionOrLoop) {
    const std::string good = writeResourceSection({resourceOf(ResourceKey::number(24), ResourceKey::number(1), 0x409, "<assembly/>")}, 0x1000);
    std::string selfReferring = good;
    put(selfReferring, 20, 0x80000000u, 4);  // the type's directory is the root again: a fourth level
    std::string dataOutside = good;
    put(dataOutside, 16 * 3 + 8 * 3, 0x1000 + static_cast<std::uint32_t>(good.size()), 4);
    std::string countTooLarge = good;
    put(countTooLarge, 14, 0xFFFF, 2);
    std::string dataBeforeSection = good;
    put(dataBeforeSection, 16 * 3 + 8 * 3, 0x10, 4);
    for (const auto& [name, section] : std::vector<std::pair<const char*, std::string>>{
             {"a directory that refers to the root", selfReferring},
             {"data beyond the section", dataOutside},
             {"more entries than the section holds", countTooLarge},
             {"data before the section", dataBeforeSection},
             {"an empty section", ""}}) {
        EXPECT_FALSE(readResourceSection(section, 0x1000).ok()) << name;
    }
}

std::string iconFile(const std::vector<std::string>& images) {
    std::string ico;
    put(ico, 0, 0, 2);
    put(ico, 2, 1, 2);
    put(ico, 4, static_cast<std::uint32_t>(images.size()), 2);
    std::size_t offset = 6 + images.size() * 16;
    for (std::size_t i = 0; i < images.size(); ++i) {
        const std::size_t entry = 6 + i * 16;
        put(ico, entry, 16 << i, 1);      // width
        put(ico, entry + 1, 16 << i, 1);  // height
        put(ico, entry + 4, 1, 2);        // planes
        put(ico, entry + 6, 32, 2);       // bits
        put(ico, entry + 8, static_cast<std::uint32_t>(images[i].size()), 4);
        put(ico, entry + 12, static_cast<std::uint32_t>(offset), 4);
        offset += images[i].size();
    }
    for (const auto& image : images) ico += image;
    return ico;
}

TEST(IconFile, BecomesNumberedImagesAndAGroupThatListsThem) {
    const auto resources = iconResources(iconFile({"small image", "large image bytes"}), 1, 0x409);
    ASSERT_TRUE(resources.ok()) << resources.problem;
    ASSERT_EQ(resources.value.size(), 3u);
    EXPECT_EQ(resources.value[0].data, "small image");
    EXPECT_EQ(resources.value[1].data, "large image bytes");
    const std::string& group = resources.value[2].data;
    EXPECT_EQ(resources.value[2].type.id, rtGroupIcon);
    ASSERT_EQ(group.size(), 6u + 2 * 14);
    for (std::uint32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(get(group, 6 + i * 14, 1), 16u << i);
        EXPECT_EQ(get(group, 6 + i * 14 + 6, 2), 32u);
        EXPECT_EQ(get(group, 6 + i * 14 + 8, 4), resources.value[i].data.size());
        EXPECT_EQ(get(group, 6 + i * 14 + 12, 2), i + 1);
        EXPECT_EQ(resources.value[i].name.id, i + 1);
    }
    // The launcher's own images and group go, whatever their number.
    std::vector<Resource> launcher = {resourceOf(ResourceKey::number(3), ResourceKey::number(7), 0x409, "old"), resourceOf(ResourceKey::number(14), ResourceKey::number(1), 0x409, "old group"),
                                      resourceOf(ResourceKey::number(24), ResourceKey::number(1), 0x409, "manifest")};
    const auto replaced = withIcon(launcher, resources.value, 1);
    ASSERT_EQ(replaced.size(), 4u);
    EXPECT_EQ(replaced[0].data, "manifest");
}

TEST(IconFile, RefusesWhatIsNoIconFile) {
    std::string imageOutside = iconFile({"image"});
    put(imageOutside, 6 + 12, 4000, 4);
    std::string cursor = iconFile({"image"});
    put(cursor, 2, 2, 2);
    for (const auto& [name, ico] : std::vector<std::pair<const char*, std::string>>{
             {"empty", ""},
             {"a PNG", "\x89PNG\r\n\x1a\n"},
             {"a cursor file", cursor},
             {"no image", iconFile({})},
             {"an image outside the file", imageOutside},
             {"a list cut short", iconFile({"image", "image"}).substr(0, 30)}}) {
        EXPECT_FALSE(iconResources(ico, 1, 0x409).ok()) << name;
    }
}

TEST(VersionRecord, NumbersOneToFourFilledWithZeros) {
    const struct {
        const char* text;
        bool valid;
        std::array<std::uint16_t, 4> numbers;
    } cases[] = {
        {"7", true, {7, 0, 0, 0}},
        {"1.2", true, {1, 2, 0, 0}},
        {"1.2.3", true, {1, 2, 3, 0}},
        {"1.2.3.4", true, {1, 2, 3, 4}},
        {"65535.0.0.65535", true, {65535, 0, 0, 65535}},
        {"007.1", true, {7, 1, 0, 0}},
        {"65536", false, {}},
        {"1.2.3.4.5", false, {}},
        {"1..2", false, {}},
        {"1.", false, {}},
        {".1", false, {}},
        {"1.2-beta", false, {}},
        {"", false, {}},
        {"99999999999999999999", false, {}},
    };
    for (const auto& c : cases) {
        std::array<std::uint16_t, 4> numbers{};
        EXPECT_EQ(parseVersionNumbers(c.text, numbers), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(numbers, c.numbers) << c.text;
        }
    }
}

// Maven and Gradle versions: the leading numbers make the binary version.
TEST(VersionRecord, QualifiedVersionsGiveTheirLeadingNumbers) {
    const struct {
        const char* text;
        bool valid;
        std::array<std::uint16_t, 4> numbers;
    } cases[] = {
        {"1.0.0-SNAPSHOT", true, {1, 0, 0, 0}},
        {"2.1-beta3", true, {2, 1, 0, 0}},
        {"4.3.2.RELEASE", true, {4, 3, 2, 0}},
        {"1.0.0+build.5", true, {1, 0, 0, 0}},
        {"3.0.0.1-rc1", true, {3, 0, 0, 1}},
        {"1.2.3beta", true, {1, 2, 3, 0}},
        {"7_1", true, {7, 0, 0, 0}},
        {"1.2.3.4", true, {1, 2, 3, 4}},
        {"1.2.3.4.5-SNAPSHOT", false, {}},
        {"65536-SNAPSHOT", false, {}},
        {"1.2 beta", false, {}},
        {"1.2-beta/3", false, {}},
        {"1.2.", false, {}},
        {"1..2", false, {}},
        {"v1", false, {}},
        {"SNAPSHOT", false, {}},
        {"-1", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        std::array<std::uint16_t, 4> numbers{};
        EXPECT_EQ(parseQualifiedVersion(c.text, numbers), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(numbers, c.numbers) << c.text;
        }
    }
}

// The version record of a packed image.
VersionBlock versionRecordIn(const std::string& image) {
    const auto layout = readPeLayout(image);
    EXPECT_TRUE(layout.ok()) << layout.problem;
    const PeSection* section = resourceSection(image, layout.value);
    EXPECT_NE(section, nullptr);
    const auto resources = readResourceSection(image.substr(section->rawPointer, section->virtualSize), section->virtualAddress);
    EXPECT_TRUE(resources.ok()) << resources.problem;
    for (const Resource& r : resources.value) {
        if (r.type.id == rtVersion && r.name.id == versionId) return readVersionRecord(r.data).value;
    }
    return {};
}

// Explorer shows the fixed numbers as the file version and ProductVersion
// as the product version: the qualifier lives there.
TEST(VersionRecord, PackingKeepsTheWholeVersionAsTheProductVersion) {
    const VersionBlock launcherRecord{u"VS_VERSION_INFO", 0, 52, std::string(52, '\0'), {}};
    std::string rsrc = writeResourceSection({resourceOf(ResourceKey::number(rtVersion), ResourceKey::number(versionId), 0x409,
                                                        writeVersionRecord(launcherRecord))},
                                            0x2000);
    rsrc.resize((rsrc.size() + 0x1FF) / 0x200 * 0x200, '\0');
    const std::string launcher = test::testImage({{".text", 0x1000, std::string(0x200, '\xC3')}, {".rsrc", 0x2000, rsrc}});
    const struct {
        std::u16string productVersion;
        std::u16string shown;
    } cases[] = {{u"1.0.0-SNAPSHOT", u"1.0.0-SNAPSHOT"}, {u"", u"1.0.0.0"}};
    for (const auto& c : cases) {
        PackRequest request;
        request.version = {1, 0, 0, 0};
        request.productVersion = c.productVersion;
        const auto packed = packLauncher(launcher, request);
        ASSERT_TRUE(packed.ok()) << packed.problem;
        const VersionBlock record = versionRecordIn(packed.value);
        const std::vector<std::pair<std::u16string, std::u16string>> expected = {{u"FileVersion", u"1.0.0.0"},
                                                                                 {u"ProductVersion", c.shown}};
        EXPECT_EQ(versionStrings(record), expected);
        EXPECT_EQ(productVersionNumbers(record), (std::array<std::uint16_t, 4>{1, 0, 0, 0}));
    }
}

TEST(VersionRecord, TextsAndNumbersSetAreTheOnesRead) {
    VersionBlock record{u"VS_VERSION_INFO", 0, 52, std::string(52, '\0'), {}};
    setVersionString(record, u"ProductName", u"Hello");
    setVersionString(record, u"CompanyName", u"Example \u00e9");
    setVersionString(record, u"ProductName", u"Hello again");
    setVersionString(record, u"LegalCopyright", u"");
    setVersionNumbers(record, {1, 2, 3, 4});
    const auto read = readVersionRecord(writeVersionRecord(record));
    ASSERT_TRUE(read.ok()) << read.problem;
    const std::vector<std::pair<std::u16string, std::u16string>> expected = {
        {u"ProductName", u"Hello again"}, {u"CompanyName", u"Example \u00e9"}, {u"LegalCopyright", u""}};
    EXPECT_EQ(versionStrings(read.value), expected);
    EXPECT_EQ(fileVersionNumbers(read.value), (std::array<std::uint16_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(productVersionNumbers(read.value), (std::array<std::uint16_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(writeVersionRecord(read.value), writeVersionRecord(record));
    EXPECT_FALSE(readVersionRecord(writeVersionRecord(record).substr(0, 40)).ok());
    EXPECT_FALSE(readVersionRecord("").ok());
}

// A dialog with the link (205) between two other controls: its text changes,
// the others stay, each control still on a 4-byte boundary.
std::string testDialog(std::u16string_view link) {
    std::string dialog;
    put(dialog, 0, 1, 2);
    put(dialog, 2, 0xFFFF, 2);
    put(dialog, 12, 0x40, 4);  // DS_SETFONT
    put(dialog, 16, 3, 2);
    dialog.resize(26);
    put(dialog, 26, 0, 2);  // no menu
    put(dialog, 28, 0, 2);  // no class
    test::putText(dialog, u"JRE Not Found");
    dialog.append(6, '\0');
    test::putText(dialog, u"MS Shell Dlg");
    const auto control = [&](std::uint32_t id, std::u16string_view text) {
        dialog.resize((dialog.size() + 3) & ~std::size_t{3}, '\0');
        const std::size_t at = dialog.size();
        dialog.resize(at + 24);
        put(dialog, at + 20, id, 4);
        put(dialog, at + 24, 0xFFFF, 2);
        put(dialog, at + 26, 0x82, 2);  // the static class
        test::putText(dialog, text);
        put(dialog, dialog.size(), 0, 2);
    };
    control(204, u"");
    control(205, link);
    control(206, u"If you have a JRE installed you can browse for it below:");
    return dialog;
}

TEST(DialogTemplate, ReplacesTheLinkTextAndKeepsTheOtherControls) {
    for (const std::u16string_view url : {u"https://a.example/", u"https://www.example.com/download/java/"}) {
        const auto written = withControlText(testDialog(u"https://www.java.com/download/"), 205, url);
        ASSERT_TRUE(written);
        EXPECT_EQ(*written, testDialog(url));
        EXPECT_EQ(controlText(*written, 205), std::u16string(url));
        EXPECT_EQ(controlText(*written, 206), u"If you have a JRE installed you can browse for it below:");
    }
    EXPECT_FALSE(withControlText(testDialog(u"x"), 207, u"y"));
    EXPECT_FALSE(withControlText(testDialog(u"x").substr(0, 100), 205, u"y"));
    EXPECT_FALSE(controlText("", 205));
}

// The block as the resource compiler writes it: a count and the units of
// each of its 16 texts, empty ones a count of 0.
TEST(StringTable, ReplacesOneTextAndKeepsTheOthers) {
    std::string block;
    for (std::uint32_t i = 0; i < 16; ++i) {
        const std::u16string text = i == 2 ? u"https://www.java.com/download/" : i == 5 ? u"x" : u"";
        const std::size_t at = block.size();
        put(block, at, static_cast<std::uint32_t>(text.size()), 2);
        for (char16_t c : text) put(block, block.size(), c, 2);
    }
    StringBlock texts = readStringBlock(block);
    EXPECT_EQ(texts[2], u"https://www.java.com/download/");
    EXPECT_EQ(writeStringBlock(texts), block);
    texts[2] = u"https://adoptium.net/";
    const StringBlock reread = readStringBlock(writeStringBlock(texts));
    EXPECT_EQ(reread[2], u"https://adoptium.net/");
    EXPECT_EQ(reread[5], u"x");
    EXPECT_EQ(stringBlockOf(242), 16u);
    EXPECT_EQ(stringIndexOf(242), 2u);
    // Cut short, what is there reads and nothing beyond it.
    const StringBlock cut = readStringBlock(block.substr(0, 10));
    EXPECT_EQ(cut[2], u"ht");
    EXPECT_EQ(cut[5], u"");
}

}  // namespace
}  // namespace zelt::pack
