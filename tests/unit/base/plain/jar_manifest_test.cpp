#include "base/plain/jar_manifest.h"

#include <gtest/gtest.h>

#include <string>

#include "jar_file.h"

namespace zelt {
namespace {

using Attributes = std::vector<std::pair<std::string, std::string>>;

struct ManifestCase {
    const char* what;
    std::string text;
    std::optional<Attributes> main;
};

TEST(ReadMainAttributes, ReadsTheMainSectionAsTheRuntimeDoes) {
    const std::string longName = "com.example.a.very.long.package.name.that.goes.past.seventy.two.bytes.Main";
    const ManifestCase cases[] = {
        {"CR LF", "Manifest-Version: 1.0\r\nMain-Class: app.Main\r\n", Attributes{{"Manifest-Version", "1.0"}, {"Main-Class", "app.Main"}}},
        {"LF", "Main-Class: app.Main\nX: y\n", Attributes{{"Main-Class", "app.Main"}, {"X", "y"}}},
        {"CR", "Main-Class: app.Main\rX: y\r", Attributes{{"Main-Class", "app.Main"}, {"X", "y"}}},
        {"no line end at the end", "Main-Class: app.Main", Attributes{{"Main-Class", "app.Main"}}},
        {"wrapped at 72 bytes", "Main-Class: " + longName.substr(0, 58) + "\r\n " + longName.substr(58) + "\r\n",
         Attributes{{"Main-Class", longName}}},
        {"wrapped twice, LF", "Add-Opens: java.base/java.lang\n  java.base/java.util\n java.desktop/x\n",
         Attributes{{"Add-Opens", "java.base/java.lang java.base/java.utiljava.desktop/x"}}},
        {"the main section ends at an empty line", "A: 1\r\n\r\nName: app/\r\nMain-Class: no\r\n", Attributes{{"A", "1"}}},
        {"an empty value", "Main-Class: \r\n", Attributes{{"Main-Class", ""}}},
        {"a value with colons", "Class-Path: http://x/y.jar\r\n", Attributes{{"Class-Path", "http://x/y.jar"}}},
        {"nothing", "", Attributes{}},
        {"a line without a colon", "Main-Class app.Main\r\n", std::nullopt},
        {"a colon without a blank", "Main-Class:app.Main\r\n", std::nullopt},
        {"a name missing", ": app.Main\r\n", std::nullopt},
        {"a continuation with nothing before", " app.Main\r\n", std::nullopt},
    };
    for (const ManifestCase& c : cases) {
        const std::optional<ManifestAttributes> main = readMainAttributes(c.text);
        ASSERT_EQ(main.has_value(), c.main.has_value()) << c.what;
        if (main) {
            EXPECT_EQ(main->attributes, *c.main) << c.what;
        }
    }
}

TEST(ReadMainAttributes, NamesMatchInAnyCaseAndTheLaterOneWins) {
    const auto main = readMainAttributes("main-class: first\r\nMAIN-CLASS: second\r\n");
    ASSERT_TRUE(main);
    EXPECT_EQ(main->value("Main-Class"), "second");
    EXPECT_EQ(main->value("Launcher-Agent-Class"), std::nullopt);
}

TEST(ReadJarManifest, TellsWhatAJarLacks) {
    struct JarCase {
        const char* what;
        std::string jar;
        JarManifestOutcome outcome;
        std::optional<std::string> mainClass;
    };
    const JarCase cases[] = {
        {"a manifest", test::jarWithManifest({"Main-Class: app.Main"}, {"app/Main"}), JarManifestOutcome::Read, "app.Main"},
        {"no Main-Class", test::jarWithManifest({"Manifest-Version: 1.0"}, {}), JarManifestOutcome::Read, std::nullopt},
        {"no manifest", test::jarWithEntries({"app/Main.class"}), JarManifestOutcome::NoManifest, std::nullopt},
        {"a manifest that is none", test::jarWithManifest({"Main-Class app.Main"}, {}), JarManifestOutcome::Malformed,
         std::nullopt},
        {"no zip", "PK but nothing else", JarManifestOutcome::Unreadable, std::nullopt},
    };
    for (const JarCase& c : cases) {
        const ByteView view(c.jar);
        const JarManifest manifest = readJarManifest(view);
        EXPECT_EQ(manifest.outcome, c.outcome) << c.what;
        EXPECT_EQ(manifest.main.value("Main-Class"), c.mainClass) << c.what;
    }
}

}  // namespace
}  // namespace zelt
