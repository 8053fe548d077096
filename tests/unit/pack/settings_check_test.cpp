// The settings traps that packing names before an application ships: each
// case is the settings (and jar) a developer might write, and the one finding
// it must give, or none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jar_file.h"
#include "settings_check.h"

using namespace zelt::pack;
using zelt::test::JarEntry;
using zelt::test::jarWith;
using zelt::test::jarWithManifest;

namespace {

// A class file's first bytes: magic, minor 0, then the major version.
std::string classFile(int major) {
    return std::string("\xCA\xFE\xBA\xBE\0\0", 6) + static_cast<char>(major >> 8) + static_cast<char>(major & 0xFF);
}

const std::string sound =
    "[Java Runtime Environment]\r\n"
    "Main Class=com.example.Main\r\n"
    "Minimum Version=1.8\r\n"
    "Maximum Version=any\r\n";

std::string jarOf(int major) { return jarWith({JarEntry{"com/example/Main.class", classFile(major)}}); }

std::string describe(const std::vector<SettingsFinding>& findings) {
    std::string all;
    for (const auto& f : findings) all += f.file + ":" + std::to_string(f.line) + ": " + f.text + "\n";
    return all;
}

struct Trap {
    const char* name;
    std::string ini;
    std::string jar;  // appended to the exe, "" for none
    std::size_t line;
    std::string text;  // "" when the settings must pass
};

std::vector<Trap> traps() {
    const std::string embedded = "[Application]\r\nEmbedded Jar=yes\r\n";
    return {
        {"sound settings pass", sound, "", 0, ""},
        {"sound settings with their jar pass", sound + embedded, jarOf(52), 0, ""},
        {"no main class", "[Java Runtime Environment]\r\nMaximum Version=any\r\n", "", 0,
         "\"Main Class\" is missing: the launcher has no class to start"},
        {"a main jar names the class", "[Java Runtime Environment]\r\nMain Jar=app.jar\r\nMaximum Version=any\r\n", "", 0,
         ""},
        {"the embedded jar's manifest names the class",
         "[Java Runtime Environment]\r\nMaximum Version=any\r\n" + embedded,
         jarWithManifest({"Manifest-Version: 1.0", "Main-Class: com.example.Main"}, {"com/example/Main.class"}), 0, ""},
        {"no maximum version", "[Java Runtime Environment]\r\nMain Class=a.B\r\n", "", 0,
         "\"Maximum Version\" is missing or empty: it admits no installed runtime: write \"Maximum Version=any\" or a "
         "version"},
        {"an empty maximum version", "[Java Runtime Environment]\r\nMain Class=a.B\r\nMaximum Version=\r\n", "", 3,
         "\"Maximum Version\" is missing or empty: it admits no installed runtime: write \"Maximum Version=any\" or a "
         "version"},
        {"minimum above maximum",
         "[Java Runtime Environment]\r\nMain Class=a.B\r\nMinimum Version=11\r\nMaximum Version=1.8\r\n", "", 3,
         "\"Minimum Version=11\" is above \"Maximum Version=1.8\": no runtime is in that range"},
        {"a capitalised any", "[Java Runtime Environment]\r\nMain Class=a.B\r\nMaximum Version=Any\r\n", "", 3,
         "\"Maximum Version=Any\" is no version: write \"any\" (in lower case) or a version such as 17"},
        // Packing turns "Embedded Jar" on for its jar unless the settings name it.
        {"a jar without Embedded Jar", sound, jarOf(52), 0, ""},
        {"a jar's manifest names the class", "[Java Runtime Environment]\r\nMaximum Version=any\r\n",
         jarWithManifest({"Manifest-Version: 1.0", "Main-Class: com.example.Main"}, {"com/example/Main.class"}), 0, ""},
        {"Embedded Jar=no with a jar", sound + "[Application]\r\nEmbedded Jar=no\r\n", jarOf(52), 6,
         "app.jar is appended to the exe but \"Embedded Jar=no\" turns it off: the launcher never uses it"},
        {"a main class not in the jar",
         "[Java Runtime Environment]\r\nMain Class=com.example.App\r\nMinimum Version=1.8\r\nMaximum Version=any\r\n" +
             embedded,
         jarOf(52), 2, "\"Main Class=com.example.App\" is not in app.jar (no entry \"com/example/App.class\")"},
        {"classes newer than the minimum", sound + embedded, jarOf(55), 3,
         "com/example/Main.class in app.jar needs Java 11 (class-file version 55) but \"Minimum Version=1.8\" admits "
         "older runtimes: compile with --release 8 or raise \"Minimum Version\""},
        {"a modular jar for Java 8 and later", sound + embedded,
         jarWith({JarEntry{"module-info.class", classFile(53)}, JarEntry{"com/example/Main.class", classFile(52)},
                  JarEntry{"META-INF/versions/11/com/example/Main.class", classFile(55)}}),
         0, ""},
        {"classes with no minimum",
         "[Java Runtime Environment]\r\nMain Class=com.example.Main\r\nMaximum Version=any\r\n" + embedded, jarOf(61),
         0,
         "com/example/Main.class in app.jar needs Java 17 (class-file version 61) but no \"Minimum Version\" keeps older "
         "runtimes out: write \"Minimum Version=17\" or compile with --release for the oldest runtime you admit"},
        {"Java 8 classes with no minimum",
         "[Java Runtime Environment]\r\nMain Class=com.example.Main\r\nMaximum Version=any\r\n", jarOf(52), 0,
         "com/example/Main.class in app.jar needs Java 8 (class-file version 52) but no \"Minimum Version\" keeps older "
         "runtimes out: write \"Minimum Version=1.8\" or compile with --release for the oldest runtime you admit"},
        {"an unknown key", sound + "Preffered versions=11\r\n", "", 5,
         "unknown key \"Preffered versions\" in \"[Java Runtime Environment]\": the launcher never reads it (a typo?)"},
        {"an unknown section", sound + "[Applicaton]\r\nSingle Instance=yes\r\n", "", 5,
         "unknown section \"[Applicaton]\": the launcher never reads it (a typo?)"},
        {"names in any case and the + twin", sound + "[application]\r\nsingle instance=yes\r\n[Class Path+]\r\nClass Path=x.jar\r\n",
         "", 0, ""},
        {"Single Instance=true", sound + "[Application]\r\nSingle Instance=true\r\n", "", 6,
         "\"Single Instance=true\" never turns it on: only \"yes\", in lower case, does"},
        {"Single Instance=Yes", sound + "[Application]\r\nSingle Instance=Yes\r\n", "", 6,
         "\"Single Instance=Yes\" never turns it on: only \"yes\", in lower case, does"},
        {"Failure Check=true", sound + "[Application]\r\nFailure Check=true\r\n", "", 6,
         "\"Failure Check=true\" never turns it on: only \"yes\" in any case does"},
        {"a switch left off on purpose", sound + "[Application]\r\nSingle Instance=no\r\nFailure Check=YES\r\n", "", 0, ""},
        {"blank lines and LF ends count", "\n\n[Java Runtime Environment]\nMain Class=a.B\n\r\nMaximum Version=any\nOops=1\n",
         "", 7, "unknown key \"Oops\" in \"[Java Runtime Environment]\": the launcher never reads it (a typo?)"},
    };
}

TEST(SettingsCheck, NamesEachTrapAtItsLine) {
    for (const Trap& trap : traps()) {
        SCOPED_TRACE(trap.name);
        SettingsCheckInput input;
        input.file = SettingsLayer{"app.ini", trap.ini};
        input.jar = trap.jar;
        input.jarName = "app.jar";
        const auto findings = checkSettings(input);
        if (trap.text.empty()) {
            EXPECT_TRUE(findings.empty()) << describe(findings);
            continue;
        }
        ASSERT_EQ(findings.size(), 1u) << describe(findings);
        EXPECT_EQ(findings[0].file, "app.ini");
        EXPECT_EQ(findings[0].line, trap.line);
        EXPECT_EQ(findings[0].text, trap.text);
        EXPECT_FALSE(findings[0].isError);

        input.strict = true;
        const auto strict = checkSettings(input);
        ASSERT_EQ(strict.size(), 1u);
        EXPECT_TRUE(strict[0].isError);
    }
}

// The INI beside the exe and the built-in settings make one set of values:
// a key in either is enough, and each finding names the file it stands in.
TEST(SettingsCheck, ReadsTheBuiltInAndTheFileAsTheLauncherDoes) {
    SettingsCheckInput input;
    input.builtIn = SettingsLayer{"builtin.ini", "[Java Runtime Environment]\r\nMain Class=a.B\r\nMaximum Version=any\r\n"};
    input.file = SettingsLayer{"app.ini", "[Java Runtime Environment]\r\nMinimum Version=1.8\r\n"};
    EXPECT_TRUE(checkSettings(input).empty()) << describe(checkSettings(input));

    // An empty value in the file leaves the built-in one in force.
    input.builtIn.bytes = "[Java Runtime Environment]\r\nMain Class=a.B\r\nMaximum Version=17\r\n";
    input.file.bytes = "[Java Runtime Environment]\r\nMaximum Version=\r\nMinimum Version=21\r\n";
    auto findings = checkSettings(input);
    ASSERT_EQ(findings.size(), 1u) << describe(findings);
    EXPECT_EQ(findings[0].file, "app.ini");
    EXPECT_EQ(findings[0].line, 3u);
    EXPECT_EQ(findings[0].text, "\"Minimum Version=21\" is above \"Maximum Version=17\": no runtime is in that range");

    // The built-in settings are matched letter for letter.
    input.file = {};
    input.builtIn.bytes = "[Java Runtime Environment]\r\nmain class=a.B\r\nMaximum Version=any\r\n";
    findings = checkSettings(input);
    ASSERT_EQ(findings.size(), 2u) << describe(findings);
    EXPECT_EQ(findings[0].file, "builtin.ini");
    EXPECT_EQ(findings[0].line, 2u);
    EXPECT_EQ(findings[1].text, "\"Main Class\" is missing: the launcher has no class to start");
}

// The built-in settings are read by the launcher's own rules: what they name
// stands, even empty, and their lines end at CR LF, LF or CR.
TEST(SettingsCheck, BuiltInSettingsAreReadAsTheLauncherReadsThem) {
    SettingsCheckInput input;
    input.jar = jarOf(52);
    input.jarName = "app.jar";
    input.builtIn = SettingsLayer{"builtin.ini", sound + "[Application]\r\nEmbedded Jar=\r\n"};
    auto findings = checkSettings(input);
    ASSERT_EQ(findings.size(), 1u) << describe(findings);
    EXPECT_EQ(findings[0].line, 6u);
    EXPECT_EQ(findings[0].text, "app.jar is appended to the exe but \"Embedded Jar=\" turns it off: the launcher never uses it");

    // The file beside the exe turns it on again.
    input.file = SettingsLayer{"app.ini", "[Application]\r\nEmbedded Jar=Yes\r\n"};
    EXPECT_TRUE(checkSettings(input).empty()) << describe(checkSettings(input));

    input.file = {};
    input.jar.clear();
    input.builtIn.bytes = "[Java Runtime Environment]\r\nMain Class=a.B\nMaximum Version=any\r";
    EXPECT_TRUE(checkSettings(input).empty()) << describe(checkSettings(input));
}

}  // namespace
