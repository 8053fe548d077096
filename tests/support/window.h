// Reading and driving a top-level window of another process: its caption,
// its controls and their texts, the icon it shows, and the clicks and keys
// that a user would give it.
//
// Every message goes through the window's own thread, so the reads see what
// the other process has set, and the answers reach the dialog manager the way
// real input does. Messages carrying pointers are not marshalled between
// processes (except the texts of WM_GETTEXT), so none are sent here; see
// folder_picker.h for how the picker gets a path.
#pragma once

#include "timeouts.h"

#include <windows.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace zelt::test {

// What a dialog's icon control shows, told apart by the colour of its pixels
// on screen (the icon handle belongs to the other process). The system icons
// are a red disc (error), a yellow triangle (warning) and a blue disc
// (information, and question, which is also blue).
enum class IconKind { None, Error, Warning, Information, Unknown };

const char* toString(IconKind kind);
inline std::ostream& operator<<(std::ostream& out, IconKind kind) { return out << toString(kind); }

// One child window of a dialog, as read at one moment.
struct Control {
    HWND handle = nullptr;
    int id = 0;
    std::wstring className;
    std::wstring text;
    DWORD style = 0;
    bool visible = false;
    bool enabled = false;

    bool isStaticText() const;  // a Static showing text (not an icon, bitmap or frame)
    bool isIcon() const;        // a Static with SS_ICON
    bool isPushButton() const;  // a Button that is a push button
};

class Window {
public:
    Window() = default;
    explicit Window(HWND handle) : handle_(handle) {}

    HWND handle() const { return handle_; }
    bool exists() const;
    bool isVisible() const;
    DWORD processId() const;
    DWORD threadId() const;

    std::wstring caption() const;
    std::wstring className() const;
    bool isDialog() const;      // of the standard dialog class #32770
    // A dialog made of one text static with id 0xFFFF, perhaps an icon, and
    // answer buttons: what MessageBox shows.
    bool isMessageBox() const;
    std::optional<Window> owner() const;
    RECT screenRect() const;

    // All child windows, nested ones included, in Z order.
    std::vector<Control> controls() const;
    std::optional<Control> control(int id) const;
    bool hasControl(int id) const { return control(id).has_value(); }

    // The visible static texts with their ids.
    std::vector<Control> dialogTexts() const;
    // A message box's text: the static with id 0xFFFF, which Windows and Wine
    // both use (in other dialogs, the first unnamed static); empty when there
    // is none.
    std::wstring messageText() const;
    // Texts of the visible push buttons, mnemonics kept ("&Yes").
    std::vector<std::wstring> buttonTexts() const;
    std::wstring controlText(int id) const;
    bool isControlEnabled(int id) const;
    bool isControlVisible(int id) const;

    // The icon of the first visible icon control, or of control `id`. None when
    // there is no icon control or it holds no icon (Wine keeps an empty one in
    // message boxes without an icon). Waits up to `timeout` for it to be
    // painted.
    IconKind iconKind(std::chrono::milliseconds timeout = kPaintTimeout) const;
    IconKind iconKindOf(int id, std::chrono::milliseconds timeout = kPaintTimeout) const;

    // Clicks a push button as a user would: false, and nothing sent, when it
    // is missing, hidden or disabled, or the window itself is disabled (behind
    // a modal window); BM_CLICK itself would click a disabled button. Posted,
    // so a click that opens a modal window does not block.
    bool clickButton(int id) const;
    bool clickButton(std::wstring_view text) const;  // text without mnemonics
    // Key presses given to the focused control of the window's thread (the
    // window itself when none has the focus), so that the dialog manager
    // handles them as it handles typed keys.
    void pressKey(UINT virtualKey) const;
    void pressEscape() const { pressKey(VK_ESCAPE); }
    void pressEnter() const { pressKey(VK_RETURN); }
    // The close box of the caption (WM_SYSCOMMAND SC_CLOSE).
    void closeBox() const;

    // Sent with a time limit, so that a hung window fails the test instead of
    // the run; nullopt when it timed out.
    std::optional<LRESULT> sendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                                       std::chrono::milliseconds timeout = kUiTimeout) const;
    bool postMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    // Returns once the window's thread is taking messages again (it has
    // handled a WM_NULL), false on timeout or when the window is gone.
    bool sync(std::chrono::milliseconds timeout = kUiTimeout) const;
    // Waits for the window to be destroyed.
    bool waitUntilGone(std::chrono::milliseconds timeout = kUiTimeout) const;

    // A 24-bit BMP of what the screen shows in the window's rectangle.
    bool saveScreenshot(const std::wstring& path) const;

    // Caption, class and controls as text, for failure messages.
    std::wstring describe() const;

private:
    HWND handle_ = nullptr;
};

// Everything that the screen shows in the window's rectangle, as a 24-bit BMP.
bool saveScreenshot(HWND window, const std::wstring& path);

}  // namespace zelt::test
