// A launcher that carries its settings inside: the built-in layer alone, and
// the settings file and its "+" sections over it.
#include <gtest/gtest.h>

#include "harness.h"
#include "java_app.h"

namespace zelt::test {
namespace {

std::string processAnsi(std::wstring_view text) {
    const int size = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                         nullptr);
    std::string result(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), result.data(), size, nullptr, nullptr);
    return result;
}

std::vector<std::string> optionTexts(const testjvm::TestReport& report) {
    std::vector<std::string> texts;
    for (const auto& option : report.options()) texts.push_back(option.text);
    return texts;
}

class BuiltInSettingsTest : public ::testing::Test {
protected:
    BuiltInSettingsTest() {
        app.installRuntime(L"rt");
        app.folder().writeFile(L"app.jar", "PK");
    }
    JavaApp app{L"Built.exe", builtInSettingsLauncher()};
};

TEST_F(BuiltInSettingsTest, TheBuiltInLayerAloneStartsTheApplication) {
    const JavaRun run = app.run();
    ASSERT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.report.value("main.class"), "zelt/test/Report");
    EXPECT_EQ(run.report.arguments(), (std::vector<std::u16string>{u"from-built-in"}));
    // The UTF-16 file's Cyrillic letter reaches the VM in the ANSI code page.
    const auto options = optionTexts(run.report);
    ASSERT_GE(options.size(), 2u);
    EXPECT_EQ(options[1], "-Dbuilt.in=" + processAnsi(L"\x0416"));
}

TEST_F(BuiltInSettingsTest, TheFileWinsAndItsPlusSectionsExtendTheBuiltInValues) {
    app.folder().writeIni(
        "[Java Runtime Environment+]\r\n"
        "Virtual Machine Parameters=-Dplus=1\r\n"
        "[Application]\r\n"
        "Cmd=\r\n"
        "[Application+]\r\n"
        "Cmd=and-more\r\n");
    JavaRun run = app.run();
    ASSERT_EQ(run.exitCode, 0u);
    const auto options = optionTexts(run.report);
    ASSERT_GE(options.size(), 3u);
    EXPECT_EQ(options[1], "-Dbuilt.in=" + processAnsi(L"\x0416"));
    EXPECT_EQ(options[2], "-Dplus=1");
    EXPECT_EQ(run.report.arguments(), (std::vector<std::u16string>{u"from-built-in", u"and-more"}));

    app.folder().writeIni("[Application]\r\nCmd=from-file\r\n[Application+]\r\nCmd=ignored\r\n");
    run = app.run();
    EXPECT_EQ(run.report.arguments(), (std::vector<std::u16string>{u"from-file"}));
}

// "Display" and "Product Information" come from the settings file alone:
// the built-in layer names a splash and a product of its own, and neither the
// layer nor a "+" section of the file may reach these keys.
TEST_F(BuiltInSettingsTest, DisplayAndProductKeysComeFromTheFileAlone) {
    const struct {
        const char* name;
        std::string ini;
        std::string splash;   // the report's line of the three splash keys
        std::wstring productFolder;  // product name and code under APPDATA (none: the file lies in it)
    } rows[] = {
        {"the file has neither section", "",
         "Splash Screen: (none), Splash Screen Shadow: (none), Preffer Native Splash Screen: (none)", L""},
        {"the file's own values",
         "[Display]\r\nSplash Screen=own.png\r\nSplash Screen Shadow=false\r\n"
         "[Product Information]\r\nProduct Name=Own\r\nProduct Code=C9\r\n",
         "Splash Screen: own.png, Splash Screen Shadow: false, Preffer Native Splash Screen: (none)", L"Own\\C9\\"},
        {"only the + sections",
         "[Display+]\r\nSplash Screen=plus.png\r\n[Product Information+]\r\nProduct Name=Plus\r\n",
         "Splash Screen: (none), Splash Screen Shadow: (none), Preffer Native Splash Screen: (none)", L""},
    };
    const std::wstring appData = app.folder().path(L"appdata");
    const std::wstring reportPath = app.folder().path(L"startup-report.txt");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        app.folder().writeIni(row.ini);
        DeleteFileW(reportPath.c_str());
        const JavaRun run = app.run({.setEnvironment = {{L"ZELT_DIAGNOSE", reportPath}, {L"APPDATA", appData}}});
        EXPECT_EQ(run.exitCode, 0u);
        const auto lines = startupReportLines(readBytes(reportPath));
        EXPECT_TRUE(containsLine(lines, row.splash));
        EXPECT_TRUE(containsLine(lines, "Per-user settings file: " + toUtf8(appData + L"\\" + row.productFolder) +
                                            "Built.ini (not present)"));
    }
}

// Built-in settings saved on Linux or macOS (LF), by an old Mac editor (CR)
// or by a mix of editors, packed by zelt-pack: each exe reads every line.
TEST(PackedBuiltInSettings, AnyLineEndsStartTheApplication) {
    const struct {
        std::string name;
        std::vector<std::string> lineEnds;  // taken in turn
    } cases[] = {
        {"lf", {"\n"}},
        {"cr", {"\r"}},
        {"mixed", {"\r\n", "\n", "\r", "\n\r", "\r\r\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> lines = {
            "[Java Runtime Environment]", "Main Class=zelt.test.Report", "JRE Path=rt", "Maximum Version=any",
            "Virtual Machine Parameters=-Dline.ends=" + c.name, "[Class Path]", "Class Path=app.jar", "", "[Application]",
            "Cmd=from-" + c.name};
        std::string text;
        for (std::size_t i = 0; i < lines.size(); ++i) text += lines[i] + c.lineEnds[i % c.lineEnds.size()];
        JavaApp app{L"Packed.exe"};
        app.installRuntime(L"rt");
        app.folder().writeFile(L"app.jar", "PK");
        app.folder().writeFile(L"builtin.ini", text);
        const Process pack = Process::start(packTool(), {.arguments = L"\"" + launcherPath() + L"\" \"" + app.folder().exePath() +
                                                                      L"\" --builtin-settings \"" +
                                                                      app.folder().path(L"builtin.ini") + L"\""});
        ASSERT_EQ(pack.waitForExit(std::chrono::minutes(2)), 0u);
        const JavaRun run = app.run();
        ASSERT_EQ(run.exitCode, 0u);
        EXPECT_EQ(run.report.value("main.class"), "zelt/test/Report");
        EXPECT_EQ(run.report.arguments(), (std::vector<std::u16string>{u16(L"from-" + std::wstring(c.name.begin(), c.name.end()))}));
        const auto options = optionTexts(run.report);
        ASSERT_GE(options.size(), 2u);
        EXPECT_EQ(options[1], "-Dline.ends=" + c.name);
    }
}

// The execution level is a build setting: the default launcher and this one
// ask for the invoker's rights, the one built once more for elevated starts
// for administrator rights.
TEST(ExecutionLevel, TheManifestAsksForTheLevelOfTheBuild) {
    const auto manifestOf = [](const std::wstring& exe) {
        const HMODULE image = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        if (image == nullptr) return std::string();
        std::string text;
        if (const HRSRC found = FindResourceW(image, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
            const auto* bytes = static_cast<const char*>(LockResource(LoadResource(image, found)));
            if (bytes != nullptr) text.assign(bytes, SizeofResource(image, found));
        }
        FreeLibrary(image);
        return text;
    };
    EXPECT_NE(manifestOf(builtInSettingsLauncher()).find("level=\"asInvoker\""), std::string::npos);
    EXPECT_NE(manifestOf(launcherPath()).find("level=\"asInvoker\""), std::string::npos);
    EXPECT_NE(manifestOf(elevatedLauncher()).find("level=\"requireAdministrator\""), std::string::npos);
}

}  // namespace
}  // namespace zelt::test
