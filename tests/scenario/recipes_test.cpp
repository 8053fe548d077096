// The settings files of the user guide (docs/recipes), each run as a user
// would run it: the guide cannot promise what these do not show.
#include <gtest/gtest.h>

#include <string>

#include "console_run.h"
#include "harness.h"
#include "jar_file.h"
#include "java_app.h"
#include "scenario_paths.h"
#include "scoped_registry_key.h"
#include "splash_fixtures.generated.h"
#include "text_convert.h"

namespace zelt::test {
namespace {

// Reads a recipe from the recipes folder as raw bytes. A missing file marks the test as failed but
// does not stop it: the caller goes on with an empty text, so later failures in the same test may
// only follow from this one.
std::string recipe(std::wstring_view name) {
    const auto text = readBytes(recipesFolder() + std::wstring(name));
    if (!text) ADD_FAILURE() << "no recipe " << toUtf8(name);
    return text.value_or("");
}

// Drops the last character whatever it is, so the path passed in must end with its separator:
// "C:\app\jre\" becomes "C:\app\jre". An empty string stays empty, because size() - 1 wraps round
// to npos and substr accepts that as a length.
std::wstring withoutSlash(const std::wstring& folder) { return folder.substr(0, folder.size() - 1); }

class RecipeTest : public ::testing::Test {
protected:
    // The application's jar, named as the recipe names it.
    void writeJar(std::wstring_view name, const std::string& mainClass) {
        // The class is given with slashes and without its extension: "com/example/Main" becomes
        // the entry "com/example/Main.class". The tests then expect the slash form back as
        // "archive.class".
        app.folder().writeFile(name, jarWithEntries({mainClass + ".class"}));
    }
    // The recipe as the settings file, with `more` after it.
    void useRecipe(std::wstring_view name, const std::string& more = {}) {
        // The line break in between keeps a section header at the start of `more` on a line of its
        // own, even when the recipe does not end with one.
        app.folder().writeIni(recipe(name) + "\r\n" + more);
    }

    JavaApp app;
};

TEST_F(RecipeTest, TheQuickStartFindsAnInstalledRuntimeAndNeedsItsMaximumVersion) {
    writeJar(L"app.jar", "com/example/Main");
    const std::wstring installed = app.installRuntime(L"installed");
    ScopedRegistryKey key(L"Software\\JavaSoft\\JRE");
    key.setString(L"1.8.0_291", L"JavaHome", installed);
    useRecipe(L"quick-start.ini");
    const JavaRun run = app.run({.arguments = L"report.txt"});
    ASSERT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.report.bytes("archive.class"), "com/example/Main");
    // The folder from installRuntime ends with a separator and the reported home does not, hence
    // the trimming before they are compared.
    EXPECT_EQ(run.report.units("env.ZELT_JVM_HOME"), u16(withoutSlash(installed)));
    EXPECT_EQ(run.report.arguments(), (std::vector<std::u16string>{u"report.txt"}));

    // Without "Maximum Version=any" the installed runtime is not admitted.
    std::string text = recipe(L"quick-start.ini");
    const auto line = text.find("Maximum Version=any");
    // Must stop the test here: erase would throw on npos if the recipe no longer held this line.
    ASSERT_NE(line, std::string::npos);
    // Removes the setting up to its '\n', which stays behind as an empty line. If the setting is
    // the last line and has no '\n', the length wraps to a huge count and everything to the end is
    // erased.
    text.erase(line, text.find('\n', line) - line);
    app.folder().writeIni(text);
    // Uses launch rather than run because the dialog has to be answered while the process is still
    // alive.
    Process process = app.launch();
    auto dialog = process.waitForCaption(L"JRE Not Found");
    ASSERT_TRUE(dialog) << toUtf8(process.describe());
    EXPECT_TRUE(dialog->clickButton(IDCANCEL));
    EXPECT_EQ(process.waitForExit(), 0xFFFFFFFFu);
}

TEST_F(RecipeTest, ABundledRuntimeWinsOverAnInstalledOne) {
    writeJar(L"app.jar", "com/example/Main");
    const std::wstring bundled = app.installRuntime(L"jre");
    ScopedRegistryKey key(L"Software\\JavaSoft\\JRE");
    // Both runtimes are present and would end with exit code 0, so only the reported home below
    // tells which one was taken.
    key.setString(L"99.0.1", L"JavaHome", app.installRuntime(L"installed"));
    useRecipe(L"bundled-runtime.ini");
    const JavaRun run = app.run();
    ASSERT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.report.bytes("archive.class"), "com/example/Main");
    EXPECT_EQ(run.report.units("env.ZELT_JVM_HOME"), u16(withoutSlash(bundled)));
}

TEST_F(RecipeTest, AServiceWritesItsLogBesideItAndEndsItsVmOnTheThreadOfMain) {
    writeJar(L"service.jar", "com/example/Service");
    app.installRuntime(L"jre");
    useRecipe(L"service.ini");
    const JavaRun run = app.run();
    ASSERT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.report.bytes("archive.class"), "com/example/Service");
    EXPECT_EQ(run.report.units("cwd"), u16(withoutSlash(app.folder().folder())));
    EXPECT_TRUE(run.report.flag("destroy.onCreateThread"));
    // Both streams share one file, output before errors. The whole content is compared, so an
    // additional line in the log would fail the test too.
    EXPECT_EQ(app.folder().readFile(L"service.log"), "zelt.test.Report out\r\nzelt.test.Report err\r\n");
}

TEST_F(RecipeTest, OutputFilesAreNamedAfterTheLaunchTime) {
    writeJar(L"app.jar", "com/example/Main");
    app.installRuntime(L"jre");
    useRecipe(L"output-files.ini");
    // Pointing LOCALAPPDATA at the test folder makes the recipe's path end up there instead of in
    // the user's profile, and the fixed time makes the names predictable: 15:05:09.042 appears as
    // 15.05.09, without the milliseconds and without colons, which Windows does not allow in file
    // names.
    const JavaRun run = app.run({.setEnvironment = {{L"LOCALAPPDATA", withoutSlash(app.folder().folder())},
                                                    {L"ZELT_TEST_LAUNCH_TIME", L"2024-03-07 15:05:09.042"}}});
    ASSERT_EQ(run.exitCode, 0u);
    EXPECT_EQ(app.folder().readFile(L"Example\\logs\\out_2024-03-07_15.05.09.log"), "zelt.test.Report out\r\n");
    EXPECT_EQ(app.folder().readFile(L"Example\\logs\\err_2024-03-07_15.05.09.log"), "zelt.test.Report err\r\n");
}

TEST_F(RecipeTest, TheSplashShowsWhileTheVmStarts) {
    writeJar(L"app.jar", "com/example/Main");
    app.installRuntime(L"jre");
    const std::string images = ZELT_SPLASH_IMAGES;
    app.folder().copyFile(toWindowsPath(std::wstring(images.begin(), images.end())) + L"\\half_transparent_400x300.png",
                          L"splash.png");
    // The VM's creation waits for the test, so that the splash can be seen.
    const std::wstring holdName = L"ZeltRecipeSplash" + std::to_wstring(GetCurrentProcessId());
    // A manual-reset event that starts unset. The process id in its name keeps test processes
    // running at the same time from releasing each other's VM.
    const HANDLE hold = CreateEventW(nullptr, TRUE, FALSE, holdName.c_str());
    useRecipe(L"splash.ini",
              "[Java Runtime Environment+]\r\nVirtual Machine Parameters=-Dzelt.test.holdEvent=" + toUtf8(holdName) +
                  "\r\n");
    Process process = app.launch();
    const auto splash =
        process.waitForWindow([](const Window& window) { return window.className() == L"SplashScreenWindow"; });
    // Released before the assertion, so that a splash that never appeared does not leave the VM
    // waiting when the test returns early.
    SetEvent(hold);
    CloseHandle(hold);
    ASSERT_TRUE(splash) << toUtf8(process.describe());
    EXPECT_EQ(process.waitForExit(), 0u);
    EXPECT_EQ(app.report().bytes("archive.class"), "com/example/Main");
}

TEST_F(RecipeTest, ASecondStartHandsItsArgumentsToTheFirst) {
    writeJar(L"app.jar", "com/example/Main");
    app.installRuntime(L"jre");
    // The first start keeps running for a while, as an application would.
    useRecipe(L"single-instance.ini", "[Java Runtime Environment+]\r\nVirtual Machine Parameters=-Dzelt.test.lingerMs=8000\r\n");
    Process primary = app.launch();
    // The second start may only come once the first is in its lingering phase, and must reach it
    // within those 8000 ms.
    ASSERT_TRUE(waitUntil([&] { return app.report().has("linger.started"); })) << toUtf8(primary.describe());
    Process secondary = app.launch({.arguments = L"letter.txt"});
    EXPECT_EQ(secondary.waitForExit(), 0u);
    // The arguments are recorded by the first process, so the end of the second does not prove
    // they are in the report yet; hence the polling.
    ASSERT_TRUE(waitUntil([&] { return app.report().has("secondary.1.arg.0"); }));
    EXPECT_EQ(app.report().secondaryArguments(1), (std::vector<std::u16string>{u"letter.txt"}));
    EXPECT_EQ(app.report().values("main.class").size(), 1u) << "the second start ran no program";
}

// The command-line recipe with the console twin, run as a script runs a
// tool: its output through a pipe, its exit code, its message on the
// standard error.
class ConsoleRecipeTest : public ::testing::Test {
protected:
    void useRecipe(std::wstring_view name) { app.folder().writeIni(recipe(name)); }

    // The executable's name matters here: the error text is checked for the prefix "mytool.exe: ".
    JavaApp app{L"mytool.exe", consoleLauncher()};
};

TEST_F(ConsoleRecipeTest, ACommandLineToolPrintsAndAnswersItsCaller) {
    app.folder().writeFile(L"app.jar", jarWithEntries({"com/example/Main.class"}));
    app.installRuntime(L"jre");
    useRecipe(L"command-line-tool.ini");
    const ConsoleRun run = runInConsole(app, {.arguments = L"report.txt"});
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(app.report().bytes("archive.class"), "com/example/Main");
    EXPECT_NE(run.out.find(" out\r\n"), std::string::npos) << run.out;

    // Without its jar the tool says so on the standard error and fails.
    app.folder().writeFile(L"app.jar", jarWithEntries({"com/example/Other.class"}));
    // The rewritten jar exists but holds only com/example/Other.class, so the main class that the
    // first run reported is no longer in it.
    const ConsoleRun missing = runInConsole(app, {});
    EXPECT_EQ(missing.exitCode, 0xFFFFFFFFu);
    // Output and errors are captured apart, so this shows that a script reading the tool's output
    // would not get the error message mixed into it.
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("mytool.exe: "), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace zelt::test
