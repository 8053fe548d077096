#include "window.h"

#include "screen_capture.h"
#include "text_convert.h"

#include <algorithm>

namespace zelt::test {
namespace {

constexpr int kMessageTextId = 0xFFFF;
constexpr double kIconColourShare = 0.10;

BOOL CALLBACK collectChild(HWND child, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
    return TRUE;
}

std::wstring classOf(HWND handle) {
    wchar_t name[256] = {};
    int length = GetClassNameW(handle, name, 256);
    return std::wstring(name, length > 0 ? length : 0);
}

// WM_GETTEXT is marshalled between processes, and reaches edit controls,
// which keep their text apart from the window's own.
std::wstring textOf(HWND handle) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(handle, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 5000, &length)) return {};
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(handle, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_NORMAL, 5000,
                             &copied)) {
        return {};
    }
    text.resize(std::min<size_t>(copied, length));
    return text;
}

Control readControl(HWND handle) {
    Control control;
    control.handle = handle;
    control.id = GetDlgCtrlID(handle);
    control.className = classOf(handle);
    control.text = textOf(handle);
    control.style = static_cast<DWORD>(GetWindowLongW(handle, GWL_STYLE));
    control.visible = IsWindowVisible(handle) != FALSE;
    control.enabled = IsWindowEnabled(handle) != FALSE;
    return control;
}

bool sameClass(const std::wstring& name, const wchar_t* expected) {
    return CompareStringOrdinal(name.c_str(), -1, expected, -1, TRUE) == CSTR_EQUAL;
}

}  // namespace

const char* toString(IconKind kind) {
    switch (kind) {
    case IconKind::None: return "None";
    case IconKind::Error: return "Error";
    case IconKind::Warning: return "Warning";
    case IconKind::Information: return "Information";
    case IconKind::Unknown: return "Unknown";
    }
    return "?";
}

bool Control::isStaticText() const {
    if (!sameClass(className, L"Static")) return false;
    switch (style & SS_TYPEMASK) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP:
    case SS_OWNERDRAW:
        return true;
    default:
        return false;
    }
}

bool Control::isIcon() const {
    return sameClass(className, L"Static") && (style & SS_TYPEMASK) == SS_ICON;
}

bool Control::isPushButton() const {
    if (!sameClass(className, L"Button")) return false;
    DWORD type = style & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

bool Window::exists() const { return handle_ && IsWindow(handle_); }
bool Window::isVisible() const { return exists() && IsWindowVisible(handle_); }

DWORD Window::processId() const {
    DWORD process = 0;
    GetWindowThreadProcessId(handle_, &process);
    return process;
}

DWORD Window::threadId() const { return GetWindowThreadProcessId(handle_, nullptr); }

std::wstring Window::caption() const {
    int length = GetWindowTextLengthW(handle_);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    int copied = GetWindowTextW(handle_, text.data(), length + 1);
    text.resize(copied > 0 ? copied : 0);
    return text;
}

std::wstring Window::className() const { return classOf(handle_); }
bool Window::isDialog() const { return className() == L"#32770"; }

bool Window::isMessageBox() const {
    if (!isDialog()) return false;
    // Dialog templates give their unnamed statics the same id 0xFFFF, so the
    // text static alone does not make a message box: it holds nothing but
    // statics and buttons with the message-box answers (IDOK to IDCONTINUE).
    int texts = 0;
    for (const Control& control : controls()) {
        if (sameClass(control.className, L"Button")) {
            if (control.id < IDOK || control.id > IDCONTINUE) return false;
        } else if (!sameClass(control.className, L"Static")) {
            return false;
        } else if (control.id == kMessageTextId) {
            ++texts;
        }
    }
    return texts == 1;
}

std::optional<Window> Window::owner() const {
    HWND owner = GetWindow(handle_, GW_OWNER);
    return owner ? std::optional<Window>(Window(owner)) : std::nullopt;
}

RECT Window::screenRect() const {
    RECT rect{};
    GetWindowRect(handle_, &rect);
    return rect;
}

std::vector<Control> Window::controls() const {
    std::vector<HWND> handles;
    EnumChildWindows(handle_, collectChild, reinterpret_cast<LPARAM>(&handles));
    std::vector<Control> result;
    result.reserve(handles.size());
    for (HWND handle : handles) result.push_back(readControl(handle));
    return result;
}

std::optional<Control> Window::control(int id) const {
    std::vector<HWND> handles;
    EnumChildWindows(handle_, collectChild, reinterpret_cast<LPARAM>(&handles));
    for (HWND handle : handles) {
        if (GetDlgCtrlID(handle) == id) return readControl(handle);
    }
    return std::nullopt;
}

std::vector<Control> Window::dialogTexts() const {
    std::vector<Control> texts;
    for (Control& control : controls()) {
        if (control.visible && control.isStaticText()) texts.push_back(std::move(control));
    }
    return texts;
}

std::wstring Window::messageText() const {
    auto text = control(kMessageTextId);
    return text ? text->text : std::wstring();
}

std::vector<std::wstring> Window::buttonTexts() const {
    std::vector<std::wstring> texts;
    for (const Control& control : controls()) {
        if (control.visible && control.isPushButton()) texts.push_back(control.text);
    }
    return texts;
}

std::wstring Window::controlText(int id) const {
    auto found = control(id);
    return found ? found->text : std::wstring();
}

bool Window::isControlEnabled(int id) const {
    auto found = control(id);
    return found && found->enabled;
}

bool Window::isControlVisible(int id) const {
    auto found = control(id);
    return found && found->visible;
}

IconKind Window::iconKind(std::chrono::milliseconds timeout) const {
    for (const Control& control : controls()) {
        if (control.visible && control.isIcon()) return iconKindOf(control.id, timeout);
    }
    return IconKind::None;
}

IconKind Window::iconKindOf(int id, std::chrono::milliseconds timeout) const {
    auto icon = control(id);
    if (!icon || !icon->visible || !icon->isIcon()) return IconKind::None;
    auto handle = Window(icon->handle).sendMessage(STM_GETICON);
    if (!handle || *handle == 0) return IconKind::None;

    // Until the dialog has painted, the control shows only its background.
    IconKind kind = IconKind::Unknown;
    waitUntil([&] {
        if (!sync(kPaintTimeout)) return false;
        RECT rect{};
        GetWindowRect(icon->handle, &rect);
        ColourShares shares = colourShares(captureScreen(rect));
        double most = std::max({shares.red, shares.yellow, shares.blue});
        if (most < kIconColourShare) return false;
        kind = most == shares.red ? IconKind::Error : most == shares.yellow ? IconKind::Warning : IconKind::Information;
        return true;
    }, timeout);
    return kind;
}

bool Window::clickButton(int id) const {
    auto button = control(id);
    if (!button || !button->visible || !button->enabled || !IsWindowEnabled(handle_)) return false;
    return PostMessageW(button->handle, BM_CLICK, 0, 0) != FALSE;
}

bool Window::clickButton(std::wstring_view text) const {
    std::wstring wanted = withoutMnemonics(text);
    for (const Control& control : controls()) {
        if (control.isPushButton() && withoutMnemonics(control.text) == wanted) return clickButton(control.id);
    }
    return false;
}

void Window::pressKey(UINT virtualKey) const {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    HWND target = handle_;
    if (GetGUIThreadInfo(threadId(), &info) && info.hwndFocus &&
        (info.hwndFocus == handle_ || IsChild(handle_, info.hwndFocus))) {
        target = info.hwndFocus;
    }
    LPARAM scanCode = static_cast<LPARAM>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(target, WM_KEYDOWN, virtualKey, scanCode | 1);
    PostMessageW(target, WM_KEYUP, virtualKey, scanCode | 1 | (LPARAM{1} << 30) | (LPARAM{1} << 31));
}

void Window::closeBox() const { PostMessageW(handle_, WM_SYSCOMMAND, SC_CLOSE, 0); }

std::optional<LRESULT> Window::sendMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                           std::chrono::milliseconds timeout) const {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(handle_, message, wParam, lParam, SMTO_NORMAL, static_cast<UINT>(timeout.count()), &result)) {
        return std::nullopt;
    }
    return static_cast<LRESULT>(result);
}

bool Window::postMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return PostMessageW(handle_, message, wParam, lParam) != FALSE;
}

bool Window::sync(std::chrono::milliseconds timeout) const {
    return exists() && sendMessage(WM_NULL, 0, 0, timeout).has_value();
}

bool Window::waitUntilGone(std::chrono::milliseconds timeout) const {
    return waitUntil([&] { return !exists(); }, timeout);
}

bool Window::saveScreenshot(const std::wstring& path) const { return zelt::test::saveScreenshot(handle_, path); }

std::wstring Window::describe() const {
    if (!exists()) return L"(no window)";
    std::wstring text = L"window \"" + caption() + L"\" class " + className() + L"\n";
    for (const Control& control : controls()) {
        wchar_t line[160];
        swprintf(line, 160, L"  id %d (0x%X) %ls style 0x%08lX%ls%ls: ", control.id, static_cast<unsigned>(control.id),
                 control.className.c_str(), static_cast<unsigned long>(control.style),
                 control.visible ? L"" : L" hidden", control.enabled ? L"" : L" disabled");
        text += line + (L"\"" + control.text + L"\"\n");
    }
    return text;
}

bool saveScreenshot(HWND window, const std::wstring& path) {
    RECT rect{};
    return GetWindowRect(window, &rect) && saveBmp(captureScreen(rect), path);
}

}  // namespace zelt::test
