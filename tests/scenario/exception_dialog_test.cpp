// An uncaught exception of main with "Failure Check" on: the dialog shows the
// stack trace, Ignore lets the program's other threads finish (the process
// then ends with 1), Stop, Esc and the close box end it at once with -1. The
// dialog is resized by its table, keeps a grip in its corner and cannot be
// made smaller than it opened.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "harness.h"
#include "java_app.h"

namespace zelt::test {
namespace {

constexpr std::wstring_view caption = L"Java Exception";
constexpr int stackTrace = 208;
constexpr int groupBox = 209;
constexpr int intro = 210;
constexpr int hint = 211;
constexpr int warning = 212;

class ExceptionDialogTest : public ::testing::Test {
protected:
    ExceptionDialogTest() {
        app.installRuntime(L"rt");
        app.folder().writeFile(L"app.jar", "PK");
        writeIni("Failure Check=yes", 1500);
    }
    // The program throws after starting a non-daemon thread that lives
    // lingerMs and then records linger.done.
    void writeIni(std::string_view applicationSection, int lingerMs, std::string_view moreParameters = {}) {
        app.folder().writeIni(
            "[Java Runtime Environment]\r\nJRE Path=rt\r\nMain Class=zelt.test.Thrower\r\n"
            "Virtual Machine Parameters=-Dzelt.test.lingerMs=" +
            std::to_string(lingerMs) + " " + std::string(moreParameters) +
            "\r\n[Class Path]\r\nClass Path=app.jar\r\n[Application]\r\n" + std::string(applicationSection) + "\r\n");
    }
    // Starts the program with `arguments` (the first is the exception's
    // message) and waits for the dialog.
    std::optional<Window> launchToDialog(Process& run) {
        auto dialog = run.waitForCaption(caption);
        if (!dialog) ADD_FAILURE() << toUtf8(run.describe());
        return dialog;
    }

    JavaApp app;
};

std::wstring firstLine(const std::wstring& text) { return text.substr(0, text.find(L"\r\n")); }

RECT rectOf(const Window& dialog, int id) {
    RECT rect{};
    const auto control = dialog.control(id);
    if (control) GetWindowRect(control->handle, &rect);
    return rect;
}

SIZE sizeOf(const RECT& rect) { return SIZE{rect.right - rect.left, rect.bottom - rect.top}; }

std::optional<Control> sizeGrip(const Window& dialog) {
    for (const Control& control : dialog.controls()) {
        if (_wcsicmp(control.className.c_str(), L"ScrollBar") == 0 && (control.style & SBS_SIZEGRIP) != 0) {
            return control;
        }
    }
    return std::nullopt;
}

// A stack trace that cannot be produced shows no dialog and counts as
// Ignore: the program's other threads finish, and the process ends with 1.
TEST_F(ExceptionDialogTest, AStackTraceThatCannotBeProducedCountsAsIgnore) {
    writeIni("Failure Check=yes", 1500, "-Dzelt.test.stackTraceFails=true");
    const JavaRun run = app.run({.arguments = L"x"});
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_TRUE(run.report.has("linger.done"));
    EXPECT_EQ(run.report.units("exception.described.message"), u"no stack trace")
        << "the failure of printStackTrace is printed as the VM prints it";
}

TEST_F(ExceptionDialogTest, ShowsTheStackTraceReadOnlyAndIgnoreLetsTheOtherThreadsFinish) {
    Process run = app.launch({.arguments = L"x"});
    auto dialog = launchToDialog(run);
    ASSERT_TRUE(dialog);

    const std::wstring text = dialog->controlText(stackTrace);
    EXPECT_EQ(firstLine(text), L"java.lang.IllegalStateException: x");
    EXPECT_NE(text.find(L"\r\n\tat zelt.test.Thrower.main("), std::wstring::npos) << toUtf8(text);
    const auto edit = dialog->control(stackTrace);
    ASSERT_TRUE(edit);
    EXPECT_NE(edit->style & ES_READONLY, 0u);
    EXPECT_NE(edit->style & ES_MULTILINE, 0u);
    EXPECT_EQ(dialog->iconKind(), IconKind::Error);
    EXPECT_EQ(dialog->buttonTexts(), (std::vector<std::wstring>{L"Ignore", L"Stop"}));
    EXPECT_NE(GetWindowLongW(dialog->handle(), GWL_EXSTYLE) & WS_EX_DLGMODALFRAME, 0);
    EXPECT_FALSE(dialog->owner());

    // Nothing was active on the thread that shows it: it sits in the middle
    // of the work area.
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    const RECT rect = dialog->screenRect();
    EXPECT_LE(std::abs((rect.left + rect.right) - (area.left + area.right)), 2);
    EXPECT_LE(std::abs((rect.top + rect.bottom) - (area.top + area.bottom)), 2);

    ASSERT_TRUE(dialog->clickButton(IDOK));
    EXPECT_EQ(run.waitForExit(), 1u) << toUtf8(run.describe());
    const auto report = app.report();
    EXPECT_TRUE(report.has("linger.done")) << "the process outlived the program's other thread";
    EXPECT_TRUE(report.has("exception.cleared"));
    EXPECT_FALSE(report.has("detach.uncaught")) << "Ignore handled the exception";
}

TEST_F(ExceptionDialogTest, ShowsNonLatinMessagesAsWritten) {
    Process run = app.launch({.arguments = L"\"\x041E\x0448\x0438\x0431\x043A\x0430 \x0444\x0430\x0439\x043B\x0430\""});
    auto dialog = launchToDialog(run);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(firstLine(dialog->controlText(stackTrace)),
              L"java.lang.IllegalStateException: \x041E\x0448\x0438\x0431\x043A\x0430 \x0444\x0430\x0439\x043B\x0430");
    dialog->clickButton(IDOK);
    EXPECT_EQ(run.waitForExit(), 1u);
}

TEST_F(ExceptionDialogTest, StopEscAndTheCloseBoxEndTheProgramAtOnceWithMinusOne) {
    // A thread that would keep the process for a minute: stopping ends it too.
    writeIni("Failure Check=yes", 60000);
    const struct {
        const char* how;
        void (*answer)(const Window&);
    } answers[] = {
        {"Stop", [](const Window& dialog) { EXPECT_TRUE(dialog.clickButton(IDCANCEL)); }},
        {"Esc", [](const Window& dialog) { dialog.pressEscape(); }},
        {"close box", [](const Window& dialog) { dialog.closeBox(); }},
    };
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.how);
        DeleteFileW(app.reportPath().c_str());  // the test runtime appends to it
        Process run = app.launch();
        auto dialog = launchToDialog(run);
        ASSERT_TRUE(dialog);
        answer.answer(*dialog);
        EXPECT_EQ(run.waitForExit(), 0xFFFFFFFFu) << toUtf8(run.describe());
        const auto report = app.report();
        EXPECT_EQ(report.value("exit.code"), "-1");
        EXPECT_FALSE(report.has("linger.done"));
    }
}

TEST_F(ExceptionDialogTest, WithoutFailureCheckNoDialogAndTheProcessEndsWithOneAfterTheOtherThreads) {
    writeIni("Failure Check=no", 1500);
    const JavaRun run = app.run();
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_TRUE(run.report.has("linger.done"));
    EXPECT_EQ(run.report.value("detach.uncaught"), "java.lang.IllegalStateException");
}

TEST_F(ExceptionDialogTest, ResizingMovesAndGrowsEachControlByTheTable) {
    Process run = app.launch();
    auto dialog = launchToDialog(run);
    ASSERT_TRUE(dialog);
    const HWND window = dialog->handle();
    const RECT opened = dialog->screenRect();
    const int ids[] = {groupBox, intro, stackTrace, hint, warning, IDOK, IDCANCEL};
    std::map<int, RECT> before;
    for (const int id : ids) before[id] = rectOf(*dialog, id);

    constexpr LONG dx = 90;
    constexpr LONG dy = 60;
    const SIZE openedSize = sizeOf(opened);
    SetWindowPos(window, nullptr, 0, 0, openedSize.cx + dx, openedSize.cy + dy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(dialog->sync());

    // {left, top, width, height} changes of each control.
    const std::map<int, std::array<LONG, 4>> expected{
        {groupBox, {0, 0, dx, dy}}, {intro, {0, 0, dx, 0}}, {stackTrace, {0, 0, dx, dy}}, {hint, {0, dy, dx, 0}},
        {warning, {0, dy, dx, 0}},  {IDOK, {dx, dy, 0, 0}}, {IDCANCEL, {dx, dy, 0, 0}},
    };
    for (const int id : ids) {
        SCOPED_TRACE(id);
        const RECT after = rectOf(*dialog, id);
        const RECT& start = before[id];
        const std::array<LONG, 4> change{after.left - start.left, after.top - start.top,
                                         sizeOf(after).cx - sizeOf(start).cx, sizeOf(after).cy - sizeOf(start).cy};
        EXPECT_EQ(change, expected.at(id));
    }

    // The grip stays in the bottom-right corner of the client area.
    auto grip = sizeGrip(*dialog);
    ASSERT_TRUE(grip);
    EXPECT_TRUE(grip->visible);
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    RECT gripRect{};
    GetWindowRect(grip->handle, &gripRect);
    EXPECT_EQ(gripRect.right, client.right);
    EXPECT_EQ(gripRect.bottom, client.bottom);

    // No smaller than it opened.
    SetWindowPos(window, nullptr, 0, 0, openedSize.cx / 2, openedSize.cy / 2,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(dialog->sync());
    const SIZE shrunk = sizeOf(dialog->screenRect());
    EXPECT_EQ(shrunk.cx, openedSize.cx);
    EXPECT_EQ(shrunk.cy, openedSize.cy);
    EXPECT_EQ(rectOf(*dialog, IDOK).left, before[IDOK].left);

    // Maximised, the grip goes.
    dialog->sendMessage(WM_SYSCOMMAND, SC_MAXIMIZE);
    ASSERT_TRUE(dialog->sync());
    EXPECT_TRUE(IsZoomed(window));
    EXPECT_FALSE(sizeGrip(*dialog)->visible);
    dialog->sendMessage(WM_SYSCOMMAND, SC_RESTORE);
    ASSERT_TRUE(dialog->sync());
    EXPECT_TRUE(sizeGrip(*dialog)->visible);

    dialog->clickButton(IDCANCEL);
    EXPECT_EQ(run.waitForExit(), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace zelt::test
