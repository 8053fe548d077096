// Start-up as the user meets it: the launcher, renamed to the application's
// name, started from the application's folder.

#include "harness.h"

#include <gtest/gtest.h>

#include <vector>

namespace zelt::test {
namespace {

// The message names the settings file it looked for when there is none, as
// for a file named after the app rather than the exe.
TEST(Startup, WithoutAnIniTheLauncherSaysTheMainClassIsMissingAndWhichFileItLookedFor) {
    AppFolder app(L"MyApp.exe");
    app.writeFile(L"My App.ini", "[Java Runtime Environment]\r\nMain Class=com.example.Main\r\n");
    ASSERT_FALSE(app.exists(L"MyApp.ini"));

    Process run = app.launch();
    auto box = run.waitForMessageBox();
    ASSERT_TRUE(box) << run.describe();
    EXPECT_EQ(run.windows().size(), 1u) << run.describe();
    EXPECT_EQ(box->messageText(), L"Main class was not specified in INI file.\nThe settings file " + app.iniPath() +
                                      L" does not exist.\n");
    // No caption of its own: Windows shows its default title.
    EXPECT_EQ(box->caption(), L"Error");
    EXPECT_EQ(box->iconKind(), IconKind::Error);
    EXPECT_EQ(box->buttonTexts(), std::vector<std::wstring>{L"OK"});

    EXPECT_TRUE(box->clickButton(IDOK));
    EXPECT_EQ(run.waitForExit(), 0xFFFFFFFFu) << run.describe();

    // A file that is there but names no main class: the text alone.
    app.writeIni("[Java Runtime Environment]\r\nJRE Path=rt\r\n");
    Process again = app.launch();
    box = again.waitForMessageBox();
    ASSERT_TRUE(box) << again.describe();
    EXPECT_EQ(box->messageText(), L"Main class was not specified in INI file.");
    EXPECT_TRUE(box->clickButton(IDOK));
    EXPECT_EQ(again.waitForExit(), 0xFFFFFFFFu) << again.describe();
}

}  // namespace
}  // namespace zelt::test
