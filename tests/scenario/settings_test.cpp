// How the launcher reads its settings, seen from outside: which file wins for
// the runtime folder, what the least INI needs, and settings files in UTF-16.
#include <gtest/gtest.h>

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>

#include "harness.h"
#include "java_app.h"

namespace zelt::test {
namespace {

constexpr std::uint32_t failedLaunch = 0xFFFFFFFFu;
constexpr int browseButton = 202;

std::string jrePathLine(const std::wstring& runtime) {
    return "[Java Runtime Environment]\r\nJRE Path=" + toUtf8(runtime) + "\r\n";
}

class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() {
        app.installRuntime(L"rt");
        app.folder().writeFile(L"app.jar", "PK");
        app.folder().makeFolder(L"appdata");
    }

    std::string ini(std::string_view applicationType = {}, std::string_view runtime = {}) const {
        return "[Product Information]\r\nProduct Name=Settings: Test?\r\nProduct Code={ST-1}\r\n"
               "[Java Runtime Environment]\r\nJRE Path=rt\r\nMain Class=zelt.test.Report\r\n" +
               std::string(runtime) +
               "\r\n[Class Path]\r\nClass Path=app.jar\r\n[Application]\r\n" +
               std::string(applicationType) + "\r\n";
    }

    // The per-user settings file of this app under the test's own APPDATA.
    std::wstring perUserFile() const { return app.folder().path(L"appdata\\Settings Test\\{ST-1}\\MyApp.ini"); }

    LaunchOptions options() const {
        return {.setEnvironment = {{L"APPDATA", app.folder().path(L"appdata")}}, .removeEnvironment = {L"JAVA_HOME"}};
    }

    bool runtimeNotFound() const {
        Process process = app.launch(options());
        const auto dialog = process.waitForCaption(L"JRE Not Found");
        if (!dialog) return false;
        dialog->clickButton(IDCANCEL);
        return process.waitForExit() == failedLaunch;
    }

    JavaApp app;
};

TEST_F(SettingsTest, TheLeastIniLoadsAndTheLaunchGoesOnToTheRuntimeSearch) {
    app.folder().writeIni("[Java Runtime Environment]\r\nMain Class=Main\r\n");
    // No runtime is configured: the launch got past the settings to the search.
    EXPECT_TRUE(runtimeNotFound());
}

// The per-user file decides the runtime only when it holds "JRE Path": one
// that holds only the user's VM parameters leaves the settings file's.
TEST_F(SettingsTest, APerUserFileDecidesTheRuntimeOnlyWhenItHoldsJrePath) {
    app.folder().writeIni(ini());
    EXPECT_EQ(app.run(options()).exitCode, 0u) << "no per-user file: the settings file's JRE Path";
    writeBytes(perUserFile(), "[Java Runtime Environment]\r\nOther=1\r\n[Java Runtime Environment+]\r\n"
                              "Virtual Machine Parameters=-Dx=1\r\n");
    EXPECT_EQ(app.run(options()).exitCode, 0u) << "no JRE Path in the per-user file: the settings file's";
    writeBytes(perUserFile(), "[Java Runtime Environment]\r\nJRE Path=\r\n");
    EXPECT_TRUE(runtimeNotFound()) << "an empty JRE Path is the user's word too";
}

// The user's VM parameters follow the settings file's, split and expanded
// alike, so that the user's -Xmx is the one the VM keeps; the start-up
// report names the file they came from.
TEST_F(SettingsTest, PerUserVmParametersFollowTheSettingsFilesOwn) {
    app.folder().writeIni(ini({}, "Virtual Machine Parameters=-Xmx256m -Dwho=admin"));
    writeBytes(perUserFile(), "[Java Runtime Environment+]\r\n"
                              "Virtual Machine Parameters=-Xmx2g  \"-Dwho=the user\" -Dhome=%ZELT_TEST_HOME%\r\n"
                              "[Java Runtime Environment]\r\nVirtual Machine Parameters=-Dignored=1\r\n");
    const std::wstring reportPath = app.folder().path(L"startup-report.txt");
    LaunchOptions launch = options();
    launch.setEnvironment.emplace_back(L"ZELT_TEST_HOME", L"C:\\home");
    launch.setEnvironment.push_back(startupReportAt(reportPath));
    const JavaRun run = app.run(launch);
    EXPECT_EQ(run.exitCode, 0u);
    std::vector<std::string> texts;
    for (const auto& option : run.report.options()) texts.push_back(option.text);
    const std::vector<std::string> expected{"-Xmx256m", "-Dwho=admin", "-Xmx2g", "-Dwho=the user",
                                            "-Dhome=C:\\home"};
    const auto first = std::find(texts.begin(), texts.end(), expected.front());
    ASSERT_NE(first, texts.end()) << ::testing::PrintToString(texts);
    EXPECT_EQ(std::vector<std::string>(first, std::min(first + 5, texts.end())), expected);
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "-Dignored=1"), texts.end());
    const auto lines = startupReportLines(readBytes(reportPath));
    EXPECT_TRUE(containsLine(lines, "VM parameters of the per-user settings file " + toUtf8(perUserFile()) + " (3)"));
    EXPECT_TRUE(containsLine(lines, "Per-user settings file: " + toUtf8(perUserFile()) +
                                        " (present, without a JRE Path)"));
}

TEST_F(SettingsTest, ThePerUserJrePathWinsAndAServiceReadsItsOwnFile) {
    const std::wstring picked = app.installRuntime(L"picked");
    writeBytes(perUserFile(), "[Java Runtime Environment]\r\nJRE Path=" + toUtf8(picked) + "\r\n");
    app.folder().writeIni(ini());
    JavaRun run = app.run(options());
    EXPECT_EQ(run.report.units("env.ZELT_JVM_HOME"), u16(picked.substr(0, picked.size() - 1)));

    app.folder().writeIni(ini("Application Type=service"));
    run = app.run(options());
    EXPECT_EQ(run.report.units("env.ZELT_JVM_HOME"), u16(app.folder().path(L"rt")));
}

// Without APPDATA the launcher asks the shell for the roaming folder, never
// the root of the current drive, where anyone may have put a file.
TEST_F(SettingsTest, WithoutAppDataThePerUserFileLiesInTheShellsRoamingFolder) {
    const std::wstring picked = app.installRuntime(L"picked");
    const std::wstring decoy = app.installRuntime(L"decoy");
    PWSTR known = nullptr;
    ASSERT_EQ(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &known), S_OK);
    const std::wstring roamingProduct = std::wstring(known) + L"\\Settings Test";
    CoTaskMemFree(known);
    const std::wstring rootProduct = app.folder().path(L"").substr(0, 2) + L"\\Settings Test";
    writeBytes(roamingProduct + L"\\{ST-1}\\MyApp.ini", jrePathLine(picked));
    writeBytes(rootProduct + L"\\{ST-1}\\MyApp.ini", jrePathLine(decoy));
    app.folder().writeIni(ini());
    const JavaRun run = app.run(
        {.removeEnvironment = {L"APPDATA", L"JAVA_HOME"}, .workingDirectory = app.folder().path(L"")});
    removeTree(roamingProduct);
    removeTree(rootProduct);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.report.units("env.ZELT_JVM_HOME"), u16(picked.substr(0, picked.size() - 1)))
        << toUtf8(roamingProduct);
}

// A product name or code that climbs ("..", "..\..\x", "a/../..") or names
// more than one folder is one folder under APPDATA, for the file read and
// for the folders and the file that a pick in the dialog writes.
TEST_F(SettingsTest, SettingsThatClimbKeepThePerUserFileInItsFolder) {
    const std::wstring picked = app.installRuntime(L"picked");
    const std::wstring decoy = app.installRuntime(L"decoy");
    const struct {
        const char* name;
        const char* code;
        std::wstring folder;  // under appdata
    } cases[] = {
        {"Climb", "..\\..\\x", L"Climb\\....x"},
        {"..", "x", L"_\\x"},
        {"Climb", "a/../../../x", L"Climb\\a......x"},
    };
    // Where each of them led before: the app folder's "x".
    const std::wstring escaped = app.folder().path(L"x\\MyApp.ini");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.code);
        app.folder().writeIni(std::string("[Product Information]\r\nProduct Name=") + c.name + "\r\nProduct Code=" +
                              c.code + "\r\n[Java Runtime Environment]\r\nMain Class=zelt.test.Report\r\n"
                              "[Class Path]\r\nClass Path=app.jar\r\n");
        const std::wstring inside = app.folder().path(L"appdata\\" + c.folder + L"\\MyApp.ini");
        writeBytes(inside, jrePathLine(picked));
        writeBytes(escaped, jrePathLine(decoy));
        const JavaRun run = app.run(options());
        EXPECT_EQ(run.report.units("env.ZELT_JVM_HOME"), u16(picked.substr(0, picked.size() - 1)));
        removeTree(app.folder().path(L"appdata\\" + c.folder.substr(0, c.folder.find(L'\\'))));
        removeTree(app.folder().path(L"x"));
    }

    const std::wstring elsewhere = app.installRuntime(L"elsewhere");
    Process process = app.launch(options());
    const auto dialog = process.waitForCaption(L"JRE Not Found");
    ASSERT_TRUE(dialog) << toUtf8(process.describe());
    ASSERT_TRUE(pickFolder(process, *dialog, browseButton, elsewhere)) << toUtf8(process.describe());
    ASSERT_TRUE(dialog->clickButton(IDOK));
    EXPECT_EQ(process.waitForExit(), 0u) << toUtf8(process.describe());
    const std::string written = app.folder().readFile(L"appdata\\Climb\\a......x\\MyApp.ini").value_or("");
    EXPECT_NE(written.find("JRE Path=" + toUtf8(elsewhere)), std::string::npos) << written;
    EXPECT_FALSE(app.folder().exists(L"x"));
}

TEST_F(SettingsTest, Utf16SettingsFileWithCyrillicValues) {
    const std::wstring word = L"\x041F\x0440\x0438\x0432\x0435\x0442";
    app.folder().writeIniUtf16(L"[Java Runtime Environment]\r\nJRE Path=rt\r\nMain Class=zelt.test.Report\r\n"
                               L"[Class Path]\r\nClass Path=app.jar\r\n[Application]\r\nCmd=" +
                               word + L" \"" + word + L" " + word + L"\"\r\n");
    const JavaRun run = app.run(options());
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.report.arguments(), (std::vector<std::u16string>{u16(word), u16(word + L" " + word)}));
}

TEST_F(SettingsTest, BadSettingsNeverCrashTheLauncher) {
    std::string garbage;
    for (int i = 0; i < 8192; ++i) garbage.push_back(static_cast<char>((i * 131 + 7) & 0xFF));
    const std::string huge(70000, 'x');
    const std::string inis[] = {
        garbage,
        "[Java Runtime Environment]\r\n   =value\r\n \t=\r\nMain Class=\r\n",
        "[Java Runtime Environment]\r\nMain Class=zelt.test.Report\r\nMinimum Version=" + huge +
            "\r\nMaximum Version=99999999999.1\r\nPreferred versions=;;" + huge + "\r\nJVM Type=" + huge + "\r\n",
        std::string("\xFF\xFE[\0J\0", 7),  // UTF-16 with an odd byte count
    };
    for (const std::string& text : inis) {
        app.folder().writeIni(text);
        Process process = app.launch(options());
        // Every such start ends in a message or the runtime dialog, never a crash.
        auto window = process.waitForDialog();
        ASSERT_TRUE(window) << toUtf8(process.describe());
        window->clickButton(window->isMessageBox() ? IDOK : IDCANCEL);
        EXPECT_EQ(process.waitForExit(), failedLaunch);
    }
}

}  // namespace
}  // namespace zelt::test
