// The settings traps that packing names before an application ships: each
// case is the settings (and jar) a developer might write, and the one finding
// it must give, or none.
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/plain/unicode.h"
#include "common/host_path.h"
#include "config/plain/settings_schema.h"
#include "jar_file.h"
#include "pack/class_path_files.h"
#include "pack/settings_check.h"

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
        {"classes newer than the minimum in a jar padded after its end", sound + embedded, jarOf(55) + "padding", 3,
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
        // The + twins count as the launcher's layered view counts them.
        {"a + twin names the main class",
         "[Java Runtime Environment]\r\nMaximum Version=any\r\n[Java Runtime Environment+]\r\nMain Class=a.B\r\n", "",
         0, ""},
        {"a + twin's minimum above the maximum",
         "[Java Runtime Environment]\r\nMain Class=a.B\r\nMaximum Version=1.8\r\n[Java Runtime Environment+]\r\n"
         "Minimum Version=11\r\n",
         "", 5, "\"Minimum Version=11\" is above \"Maximum Version=1.8\": no runtime is in that range"},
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
        input.downloadUrl = "https://adoptium.net/";  // a page with every version, as the guide's builds set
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

// The check knows the keys and the switches' words from the settings schema:
// every key there passes in its section and in the section's "+" twin, a key
// one letter off is named, and a switch's word in capitals turns it on only
// when its rule ignores the case.
TEST(SettingsCheck, TheSchemaNamesEveryKeyAndEverySwitchsWord) {
    for (const zelt::SettingKey& key : zelt::settingKeys) {
        const std::string section = zelt::toUtf8(key.section);
        const std::string name = zelt::toUtf8(key.key);
        SCOPED_TRACE(section + ": " + name);
        std::string value = "x";
        if (key.kind == zelt::SettingKind::Switch || key.kind == zelt::SettingKind::VersionBound) {
            value = zelt::toUtf8(key.word.word);
        }
        // The first section of a name is the one read: sound's for the runtime.
        const auto withLine = [&](const std::string& line) {
            return sound + (key.section == zelt::runtimeSection ? "" : "[" + section + "]\r\n") + line +
                   "[" + section + "+]\r\n" + name + "=\r\n";
        };
        SettingsCheckInput input;
        input.downloadUrl = "https://adoptium.net/";
        input.file = SettingsLayer{"app.ini", withLine(name + "=" + value + "\r\n")};
        EXPECT_TRUE(checkSettings(input).empty()) << describe(checkSettings(input));

        input.file = SettingsLayer{"app.ini", withLine(name + "s=" + value + "\r\n")};
        const auto misspelt = checkSettings(input);
        ASSERT_EQ(misspelt.size(), 1u) << describe(misspelt);
        EXPECT_EQ(misspelt[0].text.rfind("unknown key \"" + name + "s\"", 0), 0u) << misspelt[0].text;

        if (key.kind != zelt::SettingKind::Switch) continue;
        std::string capitals = value;
        for (char& c : capitals) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        input.file = SettingsLayer{"app.ini", withLine(name + "=" + capitals + "\r\n")};
        const auto findings = checkSettings(input);
        EXPECT_EQ(findings.size(), key.word.anyCase ? 0u : 1u) << describe(findings);
    }
}

// The INI beside the exe and the built-in settings make one set of values:
// a key in either is enough, and each finding names the file it stands in.
TEST(SettingsCheck, ReadsTheBuiltInAndTheFileAsTheLauncherDoes) {
    SettingsCheckInput input;
    input.builtIn = SettingsLayer{"builtin.ini", "[Java Runtime Environment]\r\nMain Class=a.B\r\nMaximum Version=any\r\n"};
    input.file = SettingsLayer{"app.ini", "[Java Runtime Environment]\r\nMinimum Version=1.8\r\n"};
    input.downloadUrl = "https://adoptium.net/";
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

// A folder of its own under the temporary folder, removed at the end.
class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> count{0};
        path_ = std::filesystem::temp_directory_path() /
                ("zelt-check-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 std::to_string(count++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    const std::filesystem::path& path() const { return path_; }
    void write(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path file = path_ / zelt::tools::pathOf(name);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path path_;
};

std::string jarOfClass(const std::string& entry, int major) { return jarWith({JarEntry{entry, classFile(major)}}); }

struct ClassPathCase {
    const char* name;
    std::string ini;
    std::map<std::string, std::string> files;  // beside the exe, by name
    std::string jar;                           // appended to the exe, "" for none
    std::size_t line;
    std::string text;  // "" when the settings must pass, strict or not
};

std::vector<ClassPathCase> classPathCases() {
    const std::string libraries = "[Class Path]\r\nClass Path=app.jar;lib\\*.jar\r\n";
    const std::string app = jarOfClass("com/example/Main.class", 52);
    const std::string other = jarOfClass("com/example/Other.class", 52);
    const std::string java8 = jarOfClass("com/lib/Util.class", 52);
    const std::string java17 = jarOfClass("com/lib/Util.class", 61);
    const std::string newer =
        "com/lib/Util.class in lib\\new.jar needs Java 17 (class-file version 61) but \"Minimum Version=1.8\" admits "
        "older runtimes: use a build of it for Java 8 (javac --release 8) or raise \"Minimum Version\"";
    return {
        {"jars that suit the minimum", sound + libraries, {{"app.jar", app}, {"lib/dep.jar", java8}}, "", 0, ""},
        {"a library for Java 17 under Minimum Version=1.8", sound + libraries,
         {{"app.jar", app}, {"lib/dep.jar", java8}, {"lib/new.jar", java17}}, "", 3, newer},
        {"a wildcard matches in any case, as Windows matches it", sound + "[Class Path]\r\nClass Path=lib\\*.JAR\r\n",
         {{"lib/new.jar", java17}}, app, 3, newer},
        {"a + section alone names the class path", sound + "[Class Path+]\r\nClass Path=lib\\*.jar\r\n",
         {{"lib/new.jar", java17}}, app, 3, newer},
        {"a main class in no jar of the class path", sound + libraries, {{"app.jar", other}, {"lib/dep.jar", java8}}, "", 2,
         "\"Main Class=com.example.Main\" is not on the class path: no \"com/example/Main.class\" in app.jar, lib\\dep.jar"},
        {"the main class beside the embedded jar", sound + "[Class Path]\r\nClass Path=lib\\*.jar\r\n",
         {{"lib/app.jar", app}}, other, 0, ""},
        {"the main class in a main jar", sound + "Main Jar=main.jar\r\n" + libraries,
         {{"main.jar", app}, {"app.jar", other}, {"lib/dep.jar", java8}}, "", 0, ""},
        {"the main class in a folder of classes", sound + "[Class Path]\r\nClass Path=classes;lib\\*.jar\r\n",
         {{"classes/com/example/Main.class", classFile(52)}, {"lib/dep.jar", java8}}, "", 0, ""},
        // Built later, or on the user's machine: nothing to say about them.
        {"entries that do not exist yet", sound + libraries, {}, "", 0, ""},
        {"a jar that does not exist yet may hold the main class", sound + libraries, {{"app.jar", other}}, "", 0, ""},
        {"a reference names the user's folders", sound + "[Class Path]\r\nClass Path=%APPDATA%\\My App\\*.jar;app.jar\r\n",
         {{"app.jar", other}}, "", 0, ""},
        {"a file that is no jar may be one the runtime reads", sound + libraries,
         {{"app.jar", other}, {"lib/big.jar", "not a zip this reader knows"}}, "", 0, ""},
    };
}

// The jars and folders that "Class Path" names beside the exe, those that
// exist when it is built: their classes against "Minimum Version", and the
// main class in one of them.
TEST(SettingsCheck, ReadsTheJarsTheClassPathNames) {
    for (const ClassPathCase& c : classPathCases()) {
        SCOPED_TRACE(c.name);
        const TempFolder folder;
        for (const auto& [name, bytes] : c.files) folder.write(name, bytes);
        SettingsCheckInput input;
        input.file = SettingsLayer{"app.ini", c.ini};
        input.jar = c.jar;
        input.jarName = "app.exe";
        input.folder = zelt::tools::utf8Of(folder.path());
        for (const bool strict : {false, true}) {
            input.strict = strict;
            const auto findings = checkSettings(input);
            if (c.text.empty()) {
                EXPECT_TRUE(findings.empty()) << describe(findings);
                continue;
            }
            ASSERT_EQ(findings.size(), 1u) << describe(findings);
            EXPECT_EQ(findings[0].line, c.line);
            EXPECT_EQ(findings[0].text, c.text);
            EXPECT_EQ(findings[0].isError, strict);
        }
    }
}

TEST(ClassPathFiles, PatternsMatchAsADirectorySearchMatchesThem) {
    const struct {
        const wchar_t* name;
        const wchar_t* pattern;
        bool matches;
    } cases[] = {
        {L"dep.jar", L"*.jar", true},     {L"DEP.JAR", L"dep.jar", true},  {L"dep.jar", L"d?p.*", true},
        {L"dep.jar.bak", L"*.jar", false}, {L"dep.jar", L"*", true},       {L"a.b.jar", L"*.*.jar", true},
        {L"dep.jar", L"dep", false},       {L"dep", L"dep?", false},       {L".", L"*", true},
    };
    for (const auto& c : cases) EXPECT_EQ(matchesSearchPattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
}

// Without a runtime the launcher's dialog links to a download page: one that
// offers Java 8 alone cannot serve a newer minimum.
TEST(SettingsCheck, TheDownloadPageMustOfferTheMinimumVersion) {
    const std::string own(launcherDownloadUrl());
    const struct {
        const char* minimum;
        std::string downloadUrl;  // "": the launcher's own
        std::string page;         // the page named, "" when none must be
    } cases[] = {
        {"1.8", "", ""},
        {"11", "", own},
        {"9", "", own},
        {"17", "https://www.java.com/en/download/", "https://www.java.com/en/download/"},
        {"17", "HTTP://JAVA.COM", "HTTP://JAVA.COM"},
        {"17", "https://adoptium.net/", ""},
        {"17", "https://www.java.company.example/", ""},
        {"any", "", ""},
    };
    ASSERT_EQ(own, "https://www.java.com/download/") << "the launcher's default page is the one that offers Java 8";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.minimum) + " " + c.downloadUrl);
        SettingsCheckInput input;
        input.file = SettingsLayer{"app.ini", "[Java Runtime Environment]\r\nMain Class=a.B\r\nMinimum Version=" +
                                                  std::string(c.minimum) + "\r\nMaximum Version=any\r\n"};
        input.downloadUrl = c.downloadUrl;
        const auto findings = checkSettings(input);
        if (c.page.empty()) {
            EXPECT_TRUE(findings.empty()) << describe(findings);
            continue;
        }
        ASSERT_EQ(findings.size(), 1u) << describe(findings);
        EXPECT_EQ(findings[0].line, 3u);
        EXPECT_EQ(findings[0].text, "\"Minimum Version=" + std::string(c.minimum) + "\" asks for Java " + c.minimum +
                                        " or later, but the \"JRE Not Found\" dialog links to " + c.page +
                                        ", which offers Java 8: set the download address (DOWNLOAD_URL, zelt-pack "
                                        "--download-url) to a page that offers Java " + c.minimum +
                                        ", such as https://adoptium.net/ or your application's own");
    }
    // A bundled runtime, checked against the range at build time, leaves the
    // dialog to a damaged install, which a download does not mend.
    SettingsCheckInput bundled;
    bundled.file = SettingsLayer{"app.ini", "[Java Runtime Environment]\r\nMain Class=a.B\r\nMinimum Version=17\r\n"
                                            "Maximum Version=any\r\n"};
    bundled.runtime = BundledRuntime{"no-such-runtime-folder", {0x8664}};
    const auto findings = checkSettings(bundled);
    ASSERT_EQ(findings.size(), 1u) << describe(findings);
    EXPECT_EQ(findings[0].text.find("JRE Not Found"), std::string::npos) << findings[0].text;
}

}  // namespace
