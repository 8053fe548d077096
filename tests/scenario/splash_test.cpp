// The splash while the VM starts: the launcher's own window and the Java
// runtime's splash library. The test runtime holds the VM's creation until
// the test has looked at the splash (-Dzelt.test.holdEvent), and the test
// splash library records its calls in the same report as the runtime.
#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "harness.h"
#include "java_app.h"
#include "scenario_paths.h"
#include "screen_capture.h"
#include "splash_fixtures.generated.h"

namespace zelt::test {
namespace {

constexpr std::uint32_t failedLaunch = 0xFFFFFFFFu;
constexpr wchar_t splashClass[] = L"SplashScreenWindow";
// The test display is 1280 x 1024 (scripts/with-wine).
constexpr int screenWidth = 1280;
constexpr int screenHeight = 1024;

std::wstring fromBuild(const char* path) { return toWindowsPath(std::wstring(path, path + strlen(path))); }
std::wstring fixture(std::wstring_view name) { return fromBuild(ZELT_SPLASH_IMAGES) + L"\\" + std::wstring(name); }
std::wstring testSplashLibrary(std::wstring_view variant) {
    return fromBuild(ZELT_TESTSPLASH_DIR) + L"\\" + std::wstring(variant) + L"\\splashscreen.dll";
}

bool isSplash(const Window& window) { return window.className() == splashClass; }

std::string narrow(std::wstring_view text) { return std::string(text.begin(), text.end()); }

// An app with the test runtime in rt\ whose VM creation waits for release().
class SplashTest : public ::testing::Test {
protected:
    SplashTest() {
        app.installRuntime(L"rt");
        app.folder().writeFile(L"app.jar", "PK");
        static std::atomic<int> counter{0};
        holdName = L"ZeltSplashHold" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(++counter);
        hold = CreateEventW(nullptr, TRUE, FALSE, holdName.c_str());
    }
    ~SplashTest() override {
        SetEvent(hold);
        CloseHandle(hold);
    }

    // display: the lines of [Display]; parameters: more VM parameters.
    void writeIni(std::string_view display, std::string_view mainClass = "zelt.test.Report",
                  std::string_view parameters = {}) {
        app.folder().writeIni("[Java Runtime Environment]\r\nJRE Path=rt\r\nMain Class=" + std::string(mainClass) +
                              "\r\nVirtual Machine Parameters=-Dzelt.test.holdEvent=" + narrow(holdName) + " " +
                              std::string(parameters) + "\r\n[Class Path]\r\nClass Path=app.jar\r\n[Display]\r\n" +
                              std::string(display) + "\r\n");
    }
    void installSplashLibrary(std::wstring_view variant) {
        app.folder().copyFile(testSplashLibrary(variant), L"rt\\bin\\splashscreen.dll");
    }

    // Waits until the VM's creation has begun and is held.
    bool waitForHold(const Process& process) {
        const auto end = std::chrono::steady_clock::now() + kUiTimeout;
        while (std::chrono::steady_clock::now() < end) {
            if (app.report().has("create.held")) return true;
            if (!process.isRunning()) return false;
            std::this_thread::sleep_for(kPollInterval);
        }
        return false;
    }
    std::optional<Window> waitForSplash(const Process& process, std::chrono::milliseconds timeout = kUiTimeout) {
        auto splash = process.waitForWindow(isSplash, timeout);
        if (!splash) ADD_FAILURE() << "no splash window: " << toUtf8(process.describe());
        return splash;
    }
    bool hasSplash(const Process& process) {
        const auto windows = process.windows();
        return std::any_of(windows.begin(), windows.end(), isSplash);
    }
    void release() { SetEvent(hold); }

    JavaApp app;
    std::wstring holdName;
    HANDLE hold = nullptr;
};

DWORD classStyle(const Window& window) { return static_cast<DWORD>(GetClassLongPtrW(window.handle(), GCL_STYLE)); }
LONG windowStyle(const Window& window) { return GetWindowLongW(window.handle(), GWL_STYLE); }
LONG extendedStyle(const Window& window) { return GetWindowLongW(window.handle(), GWL_EXSTYLE); }

struct Place {
    int left, top, width, height;
};

// How the launcher's own splash window looks for an image.
struct SplashLook {
    const char* name;
    const wchar_t* image;       // one of the splash fixtures
    bool byFullPath;            // "Splash Screen" names it by its full path, else relative to the current folder
    const char* shadow;         // "Splash Screen Shadow"
    Place place;                // on the 1280 x 1024 screen
    DWORD classStyle;
};

class SplashLooks : public SplashTest, public ::testing::WithParamInterface<SplashLook> {};

TEST_P(SplashLooks, CentredBorderlessToolWindowShowingTheImage) {
    const SplashLook& look = GetParam();
    app.folder().copyFile(fixture(look.image), L"splash.png");
    const std::wstring image = look.byFullPath ? app.folder().path(L"splash.png") : L"splash.png";
    writeIni("Splash Screen=" + narrow(image) + "\r\nSplash Screen Shadow=" + look.shadow);
    Process process = app.launch({.workingDirectory = look.byFullPath ? std::wstring() : app.folder().folder()});
    const auto splash = waitForSplash(process);
    ASSERT_TRUE(splash);
    ASSERT_TRUE(splash->sync());

    EXPECT_EQ(splash->caption(), L"");
    EXPECT_FALSE(splash->owner());
    EXPECT_EQ(classStyle(*splash), look.classStyle);
    EXPECT_EQ(windowStyle(*splash) & ~(WS_VISIBLE | WS_CLIPSIBLINGS), static_cast<LONG>(WS_POPUP));
    EXPECT_TRUE(extendedStyle(*splash) & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(extendedStyle(*splash) & (WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_APPWINDOW));
    const RECT rect = splash->screenRect();
    EXPECT_EQ(rect.left, look.place.left);
    EXPECT_EQ(rect.top, look.place.top);
    EXPECT_EQ(rect.right - rect.left, look.place.width);
    EXPECT_EQ(rect.bottom - rect.top, look.place.height);

    // The upper half is opaque red; the lower half is transparent and drawn
    // over nothing, so it shows the new bitmap's black, neither the class's
    // window colour nor what lies behind the window.
    if (look.image == std::wstring_view(L"half_transparent_400x300.png")) {
        const ScreenPixels pixels = captureScreen(rect);
        ASSERT_EQ(pixels.width, 400);
        ASSERT_EQ(pixels.height, 300);
        const auto at = [&](int x, int y) { return pixels.pixels[static_cast<size_t>(y) * 400 + static_cast<size_t>(x)]; };
        for (const auto& [x, y] : {std::pair{5, 5}, {200, 75}, {394, 144}}) EXPECT_EQ(at(x, y), 0xFF0000u) << x << "," << y;
        for (const auto& [x, y] : {std::pair{5, 155}, {200, 225}, {394, 294}}) EXPECT_EQ(at(x, y), 0x000000u) << x << "," << y;
    }

    release();
    EXPECT_EQ(process.waitForExit(), 0u);
}

constexpr DWORD plainSplashClass = CS_DBLCLKS | CS_SAVEBITS;

INSTANTIATE_TEST_SUITE_P(
    Images, SplashLooks,
    ::testing::Values(
        // "True" is no "true": no shadow.
        SplashLook{"HalfTransparentWithoutShadow", L"half_transparent_400x300.png", false, "True",
                   {(screenWidth - 400) / 2, (screenHeight - 300) / 2, 400, 300}, plainSplashClass},
        SplashLook{"DropShadowOnlyForExactlyTrue", L"pixel_1x1.png", false, "true",
                   {(screenWidth - 1) / 2, (screenHeight - 1) / 2, 1, 1}, plainSplashClass | CS_DROPSHADOW},
        // 1301 x 1027 on 1280 x 1024: -21/2 and -3/2 truncate to -10 and -1.
        SplashLook{"LargerThanTheScreenStartsAtNegativeCoordinates", L"large_1301x1027.png", true, "",
                   {-10, -1, 1301, 1027}, plainSplashClass}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SplashTest, MessageBoxShownMeanwhileIsOwnedByTheSplash) {
    app.folder().copyFile(fixture(L"pixel_1x1.png"), L"splash.png");
    writeIni("Splash Screen=splash.png", "zelt.test.Report", "-Dzelt.test.createResult=-7");
    Process process = app.launch({.workingDirectory = app.folder().folder()});
    const auto splash = waitForSplash(process);
    ASSERT_TRUE(splash);
    release();
    const auto box = process.waitForMessageBox();
    ASSERT_TRUE(box) << toUtf8(process.describe());
    ASSERT_TRUE(box->owner());
    EXPECT_EQ(box->owner()->handle(), splash->handle());
    EXPECT_TRUE(box->clickButton(IDOK));
    EXPECT_EQ(process.waitForExit(), failedLaunch);
}

TEST_F(SplashTest, ClicksKeysAndTheCloseCommandLeaveItUp) {
    app.folder().copyFile(fixture(L"half_transparent_400x300.png"), L"splash.png");
    writeIni("Splash Screen=splash.png");
    Process process = app.launch({.workingDirectory = app.folder().folder()});
    const auto splash = waitForSplash(process);
    ASSERT_TRUE(splash);
    // Sent rather than posted, so that each has been handled when its send
    // returns; Alt+F4 and the close box end in WM_CLOSE.
    for (const auto& [message, wParam, lParam] : {
             std::tuple<UINT, WPARAM, LPARAM>{WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10)},
             {WM_LBUTTONUP, 0, MAKELPARAM(10, 10)},
             {WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 10)},
             {WM_RBUTTONUP, 0, MAKELPARAM(10, 10)},
             {WM_KEYDOWN, VK_ESCAPE, 1},
             {WM_KEYDOWN, VK_RETURN, 1},
             {WM_SYSKEYDOWN, VK_F4, 1 | (KF_ALTDOWN << 16)},
             {WM_SYSCOMMAND, SC_CLOSE, 0},
             {WM_CLOSE, 0, 0},
         }) {
        EXPECT_TRUE(splash->sendMessage(message, wParam, lParam)) << message;
    }
    ASSERT_TRUE(splash->sync());
    EXPECT_TRUE(splash->exists());
    EXPECT_TRUE(splash->isVisible());
    release();
    EXPECT_EQ(process.waitForExit(), 0u);
}

// The program keeps a non-daemon thread for a long while after main, so the
// process is still there when the splash must already be gone.
TEST_F(SplashTest, GoneOnceMainHasReturnedOrThrown) {
    app.folder().copyFile(fixture(L"pixel_1x1.png"), L"splash.png");
    for (const char* program : {"zelt.test.Linger", "zelt.test.Thrower"}) {
        SCOPED_TRACE(program);
        ResetEvent(hold);
        writeIni("Splash Screen=splash.png", program, "-Dzelt.test.lingerMs=60000");
        Process process = app.launch({.workingDirectory = app.folder().folder()});
        const auto splash = waitForSplash(process);
        ASSERT_TRUE(splash);
        release();
        EXPECT_TRUE(splash->waitUntilGone());
        EXPECT_TRUE(process.isRunning());
        EXPECT_EQ(app.report().value("main.class"), std::string(program == std::string("zelt.test.Linger")
                                                                    ? "zelt/test/Linger"
                                                                    : "zelt/test/Thrower"));
        process.terminate();
    }
}

TEST_F(SplashTest, GoneBeforeTheUncaughtExceptionIsShown) {
    app.folder().copyFile(fixture(L"pixel_1x1.png"), L"splash.png");
    writeIni("Splash Screen=splash.png\r\n[Application]\r\nFailure Check=Yes", "zelt.test.Thrower");
    Process process = app.launch({.workingDirectory = app.folder().folder()});
    const auto splash = waitForSplash(process);
    ASSERT_TRUE(splash);
    release();
    const auto dialog = process.waitForDialog();
    ASSERT_TRUE(dialog) << toUtf8(process.describe());
    EXPECT_FALSE(splash->exists());
    EXPECT_FALSE(dialog->owner());
    process.terminate();
}

// Which splash shows the image: the runtime's library when the preference
// says "Yes" in any case and the library is there, the native window
// otherwise, and none at all with "-nosplash" or "/nosplash".
enum class Shown { Native, Library, None };

struct ChoiceCase {
    const char* preference;
    const wchar_t* library;  // variant of the test library in rt\bin, null: none
    const wchar_t* arguments;
    Shown shown;
};

TEST_F(SplashTest, ChoiceBetweenRuntimeLibraryAndNativeWindow) {
    app.folder().copyFile(fixture(L"pixel_1x1.png"), L"splash.png");
    const ChoiceCase cases[] = {
        {"Yes", L"full", L"", Shown::Library},
        {"yes", L"full", L"", Shown::Library},
        {"YES", L"full", L"", Shown::Library},
        {"true", L"full", L"", Shown::Native},
        {"1", L"full", L"", Shown::Native},
        {"", L"full", L"", Shown::Native},
        {"Yes", nullptr, L"", Shown::Native},
        {"Yes", L"nojar", L"", Shown::Native},  // loaded, lacks SplashSetFileJarName
        {"Yes", L"full", L"a -nosplash", Shown::None},
        {"Yes", L"full", L"/nosplash b", Shown::None},
        {"", nullptr, L"-nosplash", Shown::None},
        {"Yes", L"full", L"-NOSPLASH", Shown::Library},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(std::string(c.preference) + " " + (c.library ? toUtf8(c.library) : "no library") + " [" +
                     toUtf8(c.arguments) + "]");
        ResetEvent(hold);
        DeleteFileW(app.reportPath().c_str());
        DeleteFileW(app.folder().path(L"rt\\bin\\splashscreen.dll").c_str());
        if (c.library != nullptr) installSplashLibrary(c.library);
        writeIni("Splash Screen=splash.png\r\nPreffer Native Splash Screen=" + std::string(c.preference));
        Process process = app.launch({.arguments = c.arguments, .workingDirectory = app.folder().folder()});
        ASSERT_TRUE(waitForHold(process)) << toUtf8(process.describe());
        if (c.shown == Shown::Native) {
            EXPECT_TRUE(process.waitForWindow(isSplash)) << toUtf8(process.describe());
        } else {
            // Nothing started a splash thread before the VM's creation began.
            EXPECT_FALSE(hasSplash(process));
        }
        const bool libraryShown = app.report().values("splash.call") ==
                                  std::vector<std::string>{"SplashInit", "SplashLoadFile", "SplashSetFileJarName"};
        EXPECT_EQ(libraryShown, c.shown == Shown::Library);
        if (c.shown != Shown::Library) {
            EXPECT_FALSE(app.report().has("splash.init.thread"));
        }
        release();
        EXPECT_EQ(process.waitForExit(), 0u);
    }
}

TEST_F(SplashTest, RuntimeLibraryShowsTheImageAndIsClosedOnceInTheShutdown) {
    installSplashLibrary(L"full");
    writeIni("Splash Screen=splash.png\r\nPreffer Native Splash Screen=Yes");
    Process process = app.launch();
    ASSERT_TRUE(waitForHold(process));
    release();
    EXPECT_EQ(process.waitForExit(), 0u);
    const testjvm::TestReport report = app.report();
    EXPECT_EQ(report.values("splash.call"),
              (std::vector<std::string>{"SplashInit", "SplashLoadFile", "SplashSetFileJarName", "SplashClose"}));
    EXPECT_EQ(report.bytes("splash.loadFile"), "splash.png");
    EXPECT_EQ(report.bytes("splash.setFileJarName"), "splash.png");
    EXPECT_EQ(report.bytes("splash.setFileJarName.jar"), "");
    // On the main thread, before the JVM library is asked for anything, and
    // closed after the VM is gone.
    EXPECT_EQ(report.value("splash.init.thread"), report.value("defaultArgs.thread"));
    EXPECT_EQ(report.value("splash.close.thread"), report.value("defaultArgs.thread"));
    const auto& lines = report.lines();
    const auto position = [&](std::string_view key) {
        return std::find_if(lines.begin(), lines.end(), [&](const auto& line) { return line.first == key; }) -
               lines.begin();
    };
    EXPECT_LT(position("splash.loadFile"), position("defaultArgs.thread"));
    EXPECT_GT(position("splash.close.thread"), position("destroy.result"));
}

TEST_F(SplashTest, RuntimeLibraryIsClosedRightAfterAFailedCreationAndNotAgain) {
    installSplashLibrary(L"full");
    writeIni("Splash Screen=splash.png\r\nPreffer Native Splash Screen=Yes", "zelt.test.Report",
             "-Dzelt.test.createResult=-7");
    Process process = app.launch();
    ASSERT_TRUE(waitForHold(process));
    release();
    const auto box = process.waitForMessageBox();
    ASSERT_TRUE(box) << toUtf8(process.describe());
    EXPECT_FALSE(app.report().has("splash.close.thread"));  // not while the message is up
    box->clickButton(IDOK);
    EXPECT_EQ(process.waitForExit(), failedLaunch);
    const std::vector<std::string> calls = app.report().values("splash.call");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "SplashClose"), 1);
}

TEST_F(SplashTest, RuntimeLibraryWithoutCloseIsNeverClosed) {
    installSplashLibrary(L"noclose");
    writeIni("Splash Screen=splash.png\r\nPreffer Native Splash Screen=yes");
    Process process = app.launch();
    ASSERT_TRUE(waitForHold(process));
    EXPECT_FALSE(hasSplash(process));
    release();
    EXPECT_EQ(process.waitForExit(), 0u);
    EXPECT_EQ(app.report().values("splash.call"),
              (std::vector<std::string>{"SplashInit", "SplashLoadFile", "SplashSetFileJarName"}));
}

TEST_F(SplashTest, ImagePathReachesTheRuntimeLibraryInTheAnsiCodePage) {
    installSplashLibrary(L"full");
    // Chinese letters are outside the ANSI code page of the test system, and
    // have no look-alike there.
    app.folder().writeIniUtf16(L"[Java Runtime Environment]\r\nJRE Path=rt\r\nMain Class=zelt.test.Report\r\n"
                               L"[Class Path]\r\nClass Path=app.jar\r\n[Display]\r\n"
                               L"Splash Screen=\u4E2D\u6587.png\r\nPreffer Native Splash Screen=Yes\r\n");
    const JavaRun run = app.run();
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.report.bytes("splash.loadFile"), "??.png");
}

// Whatever the file named as the image holds, the launch goes on and nothing
// crashes; an image that cannot be read gives a window of no size.
TEST_F(SplashTest, BadImagesDoNotStopTheLaunch) {
    const std::string png = *readBytes(fixture(L"half_transparent_400x300.png"));
    app.folder().writeFile(L"empty.png", "");
    app.folder().writeFile(L"truncated.png", png.substr(0, png.size() / 2));
    app.folder().writeFile(L"header.png", png.substr(0, 24));
    app.folder().writeFile(L"text.png", "this is no image\r\n");
    app.folder().makeFolder(L"folder.png");
    for (const char* name : {"missing.png", "empty.png", "truncated.png", "header.png", "text.png", "folder.png"}) {
        SCOPED_TRACE(name);
        ResetEvent(hold);
        DeleteFileW(app.reportPath().c_str());
        writeIni("Splash Screen=" + std::string(name));
        Process process = app.launch({.workingDirectory = app.folder().folder()});
        ASSERT_TRUE(waitForHold(process)) << toUtf8(process.describe());
        release();
        EXPECT_EQ(process.waitForExit(), 0u);
        EXPECT_EQ(app.report().value("main.class"), "zelt/test/Report");
    }
}

TEST_F(SplashTest, HugeImageKeepsOnlyItsBitmap) {
    app.folder().copyFile(fixture(L"huge_8000x8000.png"), L"huge.png");
    writeIni("Splash Screen=huge.png");
    Process process = app.launch({.workingDirectory = app.folder().folder()});
    // Decoding and drawing 64 million pixels takes Wine's GDI+ many seconds.
    const auto splash = waitForSplash(process, std::chrono::minutes(2));
    ASSERT_TRUE(splash);
    ASSERT_TRUE(splash->sync());
    const RECT rect = splash->screenRect();
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    ASSERT_TRUE(GetProcessMemoryInfo(process.handle(), &counters, sizeof counters));
    release();
    EXPECT_EQ(process.waitForExit(), 0u);
    // Either the bitmap was made (8000 x 8000 at 4 bytes a pixel) or the
    // window has no size; the decoded image is gone in both cases.
    const bool drawn = rect.right - rect.left == 8000;
    if (drawn) {
        EXPECT_EQ(rect.left, (screenWidth - 8000) / 2);
        EXPECT_EQ(rect.bottom - rect.top, 8000);
    } else {
        EXPECT_EQ(rect.right - rect.left, 0);
    }
    // Decoding takes as much again for a while; what stays is the bitmap and
    // the launcher's few megabytes (Wine reports commit as PagefileUsage).
    const SIZE_T bitmapBytes = drawn ? SIZE_T{8000} * 8000 * 4 : 0;
    const SIZE_T slack = SIZE_T{100} * 1024 * 1024;
    EXPECT_LT(counters.PagefileUsage, bitmapBytes + slack);
    EXPECT_LT(counters.WorkingSetSize, bitmapBytes + slack);
}

}  // namespace
}  // namespace zelt::test
