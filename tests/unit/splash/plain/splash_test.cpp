#include <gtest/gtest.h>

#include <string>

#include "splash/plain/splash_close_action.h"
#include "splash/plain/splash_placement.h"

namespace zelt {
namespace {

TEST(SplashLibraryCandidate, TwoFoldersAboveTheJvmLibrary) {
    const struct {
        const wchar_t* jvmLibrary;
        const wchar_t* candidate;
    } cases[] = {
        {L"C:\\Java\\jre\\bin\\client\\jvm.dll", L"C:\\Java\\jre\\bin\\splashscreen.dll"},
        {L"D:\\rt\\bin\\server\\jvm.dll", L"D:\\rt\\bin\\splashscreen.dll"},
        {L"C:\\jvm.dll", L"C:\\splashscreen.dll"},  // no second backslash to cut at
        {L"\\bin\\jvm.dll", L""},
        {L"a\\b\\c", L"a\\splashscreen.dll"},
        {L"rt\\jvm.dll", L"rt\\splashscreen.dll"},  // no second backslash: the second cut leaves it
        {L"jvm.dll", L"jvm.dll\\splashscreen.dll"},
        {L"C:\\x/\\y\\jvm.dll", L"C:\\x/splashscreen.dll"},  // a "/" end gets no "\"
        {L"", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(splashLibraryCandidate(c.jvmLibrary), c.candidate) << std::wstring(c.jvmLibrary).size();
    }
}

TEST(CentredOrigin, TruncatesTowardZero) {
    const struct {
        int screen, size, origin;
    } cases[] = {
        {1920, 400, 760}, {1080, 300, 390}, {1920, 2000, -40}, {1080, 1200, -60},
        {1280, 401, 439}, {1280, 1301, -10}, {1024, 1025, 0},  {1024, 1027, -1},
        {1024, 0, 512},   {0, 2147483647, -1073741823},
    };
    for (const auto& c : cases) EXPECT_EQ(centredOrigin(c.screen, c.size), c.origin) << c.screen << " " << c.size;
}

int closeCalls = 0;
void countClose() { ++closeCalls; }
int otherCalls = 0;
void countOther() { ++otherCalls; }

TEST(SplashCloseAction, RunsItsFunctionAtMostOnce) {
    closeCalls = 0;
    {
        SplashCloseAction action;
        action.runAndClear();  // empty: nothing
        action.hold(&countClose);
        action.runAndClear();
        action.runAndClear();
        EXPECT_TRUE(action.empty());
    }
    EXPECT_EQ(closeCalls, 1);
}

TEST(SplashCloseAction, DestructionRunsWhatIsHeld) {
    closeCalls = 0;
    otherCalls = 0;
    {
        SplashCloseAction action;
        action.hold(&countOther);
        action.hold(&countClose);  // replaced without being called
    }
    EXPECT_EQ(closeCalls, 1);
    EXPECT_EQ(otherCalls, 0);
}

}  // namespace
}  // namespace zelt
