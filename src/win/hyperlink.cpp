#include "win/hyperlink.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <string>

#include "win/dialog.h"
#include "win/gdi_objects.h"
#include "win/owned_subclass.h"
#include "win/reg_key.h"
#include "win/shell_open.h"

namespace zelt {

namespace {

constexpr UINT_PTR subclassId = 0x7A6C6B;  // any value unique to this subclass

// The colours of links in web pages: the user's own when set, else blue and,
// once visited, purple. COLOR_HOTLIGHT is no substitute: some colour schemes
// (Wine's default among them) make it a light grey that cannot be read.
struct LinkColours {
    COLORREF normal = RGB(0, 0, 255);
    COLORREF visited = RGB(128, 0, 128);
};

// "r,g,b" with each part 0 to 255, as the browser settings store a colour.
bool parseColour(const std::wstring& text, COLORREF& colour) {
    int parts[3] = {};
    int count = 0;
    bool inNumber = false;
    for (const wchar_t c : text) {
        if (c >= L'0' && c <= L'9') {
            if (!inNumber && count == 3) return false;
            if (!inNumber) ++count;
            inNumber = true;
            int& part = parts[count - 1];
            part = part * 10 + (c - L'0');
            if (part > 255) return false;
        } else if (c == L',' && inNumber) {
            inNumber = false;
        } else if (c != L' ') {
            return false;
        }
    }
    if (count != 3 || !inNumber) return false;
    colour = RGB(parts[0], parts[1], parts[2]);
    return true;
}

LinkColours userLinkColours() {
    LinkColours colours;
    RegKey settings;
    if (!settings.open(HKEY_CURRENT_USER, L"Software\\Microsoft\\Internet Explorer\\Settings", 0)) return colours;
    if (const auto text = settings.readString(L"Anchor Color")) parseColour(*text, colours.normal);
    if (const auto text = settings.readString(L"Anchor Color Visited")) parseColour(*text, colours.visited);
    return colours;
}

struct FontDeleter {
    using pointer = HFONT;
    void operator()(HFONT font) const { DeleteObject(font); }
};
using UniqueFont = std::unique_ptr<HFONT, FontDeleter>;

class DeviceContext {
public:
    explicit DeviceContext(HWND window) : window_(window), dc_(GetDC(window)) {}
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;
    ~DeviceContext() {
        if (dc_ != nullptr) ReleaseDC(window_, dc_);
    }
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

struct Link {
    UniqueFont font;
    LinkColours colours;
    LONG textWidth = 0;  // the part of the control that reacts to the mouse
    HWND tooltip = nullptr;
    bool visited = false;
    bool pressed = false;
    LinkAction action;  // empty: the control's text is an address to open
};

// The control's font with an underline; null when none could be made, and
// the control's own font is drawn then.
UniqueFont underlinedFont(HWND control) {
    HFONT base = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    if (base == nullptr) base = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    LOGFONTW description{};
    if (GetObjectW(base, sizeof description, &description) == 0) return UniqueFont();
    description.lfUnderline = TRUE;
    return UniqueFont(CreateFontIndirectW(&description));
}

HFONT drawingFont(HWND control, const Link& link) {
    if (link.font) return link.font.get();
    return reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
}

// Sizes the control to its text, no wider than its parent leaves room for,
// and notes the text's width. Some renderers (Wine's) draw a few per cent
// wider than they measure, so the control gets some slack to keep the last
// letters whole; the slack does not react to the mouse.
void fitToText(HWND control, Link& link) {
    const std::wstring text = windowText(control);
    const DeviceContext dc(control);
    if (dc.get() == nullptr) return;
    const SelectedObject font(dc.get(), drawingFont(control, link));
    SIZE extent{};
    if (!GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &extent)) return;

    RECT bounds;
    GetWindowRect(control, &bounds);
    const HWND parent = GetParent(control);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&bounds), 2);
    RECT room;
    GetClientRect(parent, &room);
    const LONG width = std::min<LONG>(extent.cx + extent.cx / 8 + 2, room.right - bounds.left);
    const LONG height = std::max<LONG>(bounds.bottom - bounds.top, extent.cy);
    if (width <= 0) return;
    link.textWidth = std::min<LONG>(extent.cx, width);
    SetWindowPos(control, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND createTooltip(HWND control, const std::wstring& text) {
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_BAR_CLASSES};
    InitCommonControlsEx(&classes);
    const HWND parent = GetParent(control);
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(control, GWLP_HINSTANCE));
    const HWND tooltip =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr, instance, nullptr);
    if (tooltip == nullptr) return nullptr;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = parent;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    // The tooltip keeps its own copy of the text.
    std::wstring copy = text;
    tool.lpszText = copy.data();
    SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    return tooltip;
}

void paint(HWND control, const Link& link) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(control, &ps);
    if (dc == nullptr) return;
    RECT client;
    GetClientRect(control, &client);
    // The parent chooses the background, as it does for every static control.
    HBRUSH background = reinterpret_cast<HBRUSH>(SendMessageW(
        GetParent(control), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
    if (background == nullptr) background = GetSysColorBrush(COLOR_BTNFACE);
    FillRect(dc, &client, background);

    const std::wstring text = windowText(control);
    const SelectedObject font(dc, drawingFont(control, link));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, link.visited ? link.colours.visited : link.colours.normal);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &client, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    EndPaint(control, &ps);
}

// Runs the link's action, or opens its address; false when nothing was
// shown. No exception may leave the window procedure.
bool follow(HWND control, const Link& link) {
    const HWND owner = GetParent(control);
    if (!link.action) return openWithShell(owner, windowText(control));
    try {
        return link.action(owner);
    } catch (...) {
        return false;
    }
}

void open(HWND control, Link& link) {
    // A failure is not the launcher's to report.
    if (follow(control, link) && !link.visited) {
        link.visited = true;
        InvalidateRect(control, nullptr, TRUE);
    }
}

// Whether a point in client coordinates lies over the text.
bool overText(HWND control, const Link& link, POINT at) {
    RECT client;
    GetClientRect(control, &client);
    if (link.textWidth > 0) client.right = std::min(client.right, link.textWidth);
    return PtInRect(&client, at) != FALSE;
}

POINT pointOf(LPARAM position) {
    return POINT{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
}

LRESULT CALLBACK linkProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    Link& link = *reinterpret_cast<Link*>(data);
    switch (message) {
    case WM_PAINT:
        paint(control, link);
        return 0;
    case WM_ERASEBKGND:
        return TRUE;  // WM_PAINT fills the background
    case WM_NCHITTEST: {
        // A static control is transparent to the mouse unless it has
        // SS_NOTIFY; a link must receive clicks, but only over its text.
        POINT at = pointOf(lParam);
        ScreenToClient(control, &at);
        return overText(control, link, at) ? HTCLIENT : HTTRANSPARENT;
    }
    case WM_SETCURSOR:
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
    case WM_LBUTTONDOWN:
        link.pressed = true;
        SetCapture(control);
        return 0;
    case WM_LBUTTONUP:
        if (link.pressed) {
            link.pressed = false;
            ReleaseCapture();
            if (overText(control, link, pointOf(lParam))) open(control, link);
        }
        return 0;
    case WM_CAPTURECHANGED:
        link.pressed = false;
        break;
    case WM_NCDESTROY:
        if (link.tooltip != nullptr && IsWindow(link.tooltip)) DestroyWindow(link.tooltip);
        return endOwnedSubclass(control, wParam, lParam, &linkProcedure, subclassId, link);
    default:
        break;
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

}  // namespace

bool makeHyperlink(HWND control) { return makeHyperlink(control, LinkAction()); }

bool makeHyperlink(HWND control, LinkAction action) {
    if (control == nullptr) return false;
    auto link = std::make_unique<Link>();
    link->action = std::move(action);
    link->font = underlinedFont(control);
    link->colours = userLinkColours();
    Link* const attached = attachOwnedSubclass(control, &linkProcedure, subclassId, std::move(link));
    if (attached == nullptr) return false;
    fitToText(control, *attached);
    attached->tooltip = createTooltip(control, windowText(control));
    InvalidateRect(control, nullptr, TRUE);
    return true;
}

}  // namespace zelt
