// A jar appended by packing is run by the exe: its built-in settings turn
// "Embedded Jar" on unless the application's own settings decide.
#include "pack/jar_settings.h"

#include <gtest/gtest.h>

#include "config/plain/builtin_settings.h"
#include "jar_file.h"
#include "pack/pack.h"
#include "pack/pe_image.h"
#include "pack/resource_tree.h"
#include "pack/settings_bytes.h"
#include "pack_test_support.h"

namespace zelt::pack {
namespace {

const std::string added = "Embedded Jar=yes\r\n";

TEST(JarSettings, EmbeddedJarIsTurnedOnUnlessTheSettingsNameIt) {
    const struct {
        const char* name;
        std::optional<std::string> builtIn;
        std::string expected;
    } cases[] = {
        {"no built-in settings", std::nullopt, "[Application]\r\n" + added},
        {"no [Application]", "[Java Runtime Environment]\r\nMain Class=a.B\r\n",
         "[Java Runtime Environment]\r\nMain Class=a.B\r\n[Application]\r\n" + added},
        {"first in [Application]", "[Application]\r\nPair Product=App.exe\r\n",
         "[Application]\r\n" + added + "Pair Product=App.exe\r\n"},
        {"the UTF-8 mark stays", "\xEF\xBB\xBF[Application]\r\n", "\xEF\xBB\xBF[Application]\r\n" + added},
        // The application decided, whatever it wrote.
        {"named off", "[Application]\r\nEmbedded Jar=no\r\n", "[Application]\r\nEmbedded Jar=no\r\n"},
        {"named empty", "[Application]\r\nEmbedded Jar=\r\n", "[Application]\r\nEmbedded Jar=\r\n"},
        // Built-in names count letter for letter, as the launcher reads them.
        {"named in another case", "[Application]\r\nembedded jar=no\r\n",
         "[Application]\r\n" + added + "embedded jar=no\r\n"},
        // Written with CR LF, whatever the editor saved.
        {"LF", "[Java Runtime Environment]\nMain Class=a.B\n[Application]\nCmd=-v",
         "[Java Runtime Environment]\r\nMain Class=a.B\r\n[Application]\r\n" + added + "Cmd=-v"},
        {"CR, named off", "[Application]\rEmbedded Jar=no\r", "[Application]\r\nEmbedded Jar=no\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(builtInSettingsForJar(c.builtIn), c.expected) << c.name;
    }
}

TEST(JarSettings, UnicodeSettingsKeepTheirEncoding) {
    std::string utf16 = "\xFF\xFE";
    test::putText(utf16, u"[Application]\r\nCmd=\u00e9t\u00e9\r\n");
    utf16.resize(utf16.size() - 2);  // putText ends with a zero unit
    const std::string written = builtInSettingsForJar(utf16);
    ASSERT_TRUE(written.starts_with("\xFF\xFE"));
    EXPECT_EQ(decodeSettingsText(written), L"[Application]\r\nEmbedded Jar=yes\r\nCmd=\u00e9t\u00e9\r\n");
    EXPECT_EQ(builtInSettingsForJar("[Application]\r\nCmd=\xC3\xA9\r\n"), "[Application]\r\n" + added + "Cmd=\xC3\xA9\r\n");
}

std::string utf16Le(std::string_view ascii) {
    std::string bytes(utf16Mark);
    for (char c : ascii) bytes += {c, '\0'};
    return bytes;
}

// Built-in settings saved on Linux or macOS (LF) or by an old Mac editor
// (CR) are packed with CR LF line ends, in their own encoding, every other
// byte as it was.
TEST(PackedSettings, LinesEndWithCrLf) {
    const struct {
        const char* name;
        std::string given;
        std::string written;
    } cases[] = {
        {"CR LF", "[A]\r\nk=v\r\n", "[A]\r\nk=v\r\n"},
        {"LF", "[A]\nk=v\n\nx=\xC3\xA9", "[A]\r\nk=v\r\n\r\nx=\xC3\xA9"},
        {"CR", "\xEF\xBB\xBF[A]\rk=v\r", "\xEF\xBB\xBF[A]\r\nk=v\r\n"},
        {"mixed", "[A]\r\r\nk=v\n\rx=\xFF\r", "[A]\r\n\r\nk=v\r\n\r\nx=\xFF\r\n"},
        {"UTF-16 LF", utf16Le("[A]\nk=v\n"), utf16Le("[A]\r\nk=v\r\n")},
        {"UTF-16 CR", utf16Le("[A]\rk=v"), utf16Le("[A]\r\nk=v")},
        {"UTF-16 mixed, an odd last byte", utf16Le("[A]\r\nk=v\r\n\n") + "\n", utf16Le("[A]\r\nk=v\r\n\r\n") + "\n"},
        // Units that hold the byte of a line end are no line end.
        {"UTF-16 units with 0D and 0A bytes", utf16Le("[A]\n") + "\x0D\x01\x0A\x0D", utf16Le("[A]\r\n") + "\x0D\x01\x0A\x0D"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(withCrLfLineEnds(c.given), c.written) << c.name;
    }
}

// The settings resource of a packed image.
std::string settingsIn(const std::string& image) {
    const auto layout = readPeLayout(image);
    EXPECT_TRUE(layout.ok()) << layout.problem;
    const PeSection* section = resourceSection(image, layout.value);
    EXPECT_NE(section, nullptr);
    if (section == nullptr) return {};
    const auto resources = readResourceSection(image.substr(section->rawPointer, section->virtualSize), section->virtualAddress);
    EXPECT_TRUE(resources.ok()) << resources.problem;
    for (const Resource& r : resources.value) {
        if (r.type.id == settingsType && r.name.id == settingsId) return r.data;
    }
    return "(none)";
}

TEST(JarSettings, PackingWithAJarWritesThem) {
    Resource launcherSettings;
    launcherSettings.type.id = settingsType;
    launcherSettings.name.id = settingsId;
    launcherSettings.language = 0x409;
    launcherSettings.data = "[Application]\r\nCmd=-v\r\n";
    std::string rsrc = writeResourceSection({launcherSettings}, 0x2000);
    rsrc.resize((rsrc.size() + 0x1FF) / 0x200 * 0x200, '\0');
    const std::string launcher = test::testImage({{".text", 0x1000, std::string(0x200, '\xC3')}, {".rsrc", 0x2000, rsrc}});
    const std::string jar = zelt::test::jarWithEntries({"app/Main.class"});

    PackRequest request;
    request.jar = jar;
    auto packed = packLauncher(launcher, request);
    ASSERT_TRUE(packed.ok()) << packed.problem;
    EXPECT_EQ(settingsIn(packed.value), "[Application]\r\n" + added + "Cmd=-v\r\n") << "the launcher's own settings";

    request.builtInSettings = "[Application]\r\nEmbedded Jar=no\r\n";
    packed = packLauncher(launcher, request);
    ASSERT_TRUE(packed.ok()) << packed.problem;
    EXPECT_EQ(settingsIn(packed.value), *request.builtInSettings);

    request.jar.reset();
    request.builtInSettings = "[Application]\r\n";
    packed = packLauncher(launcher, request);
    ASSERT_TRUE(packed.ok()) << packed.problem;
    EXPECT_EQ(settingsIn(packed.value), "[Application]\r\n") << "no jar, nothing added";

    request.builtInSettings = "[Application]\nCmd=-v\n";
    packed = packLauncher(launcher, request);
    ASSERT_TRUE(packed.ok()) << packed.problem;
    EXPECT_EQ(settingsIn(packed.value), "[Application]\r\nCmd=-v\r\n") << "no jar, LF";
}

}  // namespace
}  // namespace zelt::pack
