// Start-up as the user meets it: the launcher, renamed to the application's
// name, started from the application's folder.

#include "harness.h"

#include <gtest/gtest.h>

#include <vector>

namespace zelt::test {
namespace {

TEST(Startup, WithoutAnIniTheLauncherSaysTheMainClassIsMissingAndFails) {
    AppFolder app(L"MyApp.exe");
    ASSERT_FALSE(app.exists(L"MyApp.ini"));

    Process run = app.launch();
    auto box = run.waitForMessageBox();
    ASSERT_TRUE(box) << run.describe();
    EXPECT_EQ(run.windows().size(), 1u) << run.describe();
    EXPECT_EQ(box->messageText(), L"Main class was not specified in INI file.");
    // No caption of its own: Windows shows its default title.
    EXPECT_EQ(box->caption(), L"Error");
    EXPECT_EQ(box->iconKind(), IconKind::Error);
    EXPECT_EQ(box->buttonTexts(), std::vector<std::wstring>{L"OK"});

    EXPECT_TRUE(box->clickButton(IDOK));
    EXPECT_EQ(run.waitForExit(), 0xFFFFFFFFu) << run.describe();
}

}  // namespace
}  // namespace zelt::test
