#include "splash/splash_window.h"

#include "splash/gdiplus_flat.h"
#include "splash/plain/splash_placement.h"
#include "splash/splash_rendering.h"
#include "win/dll_loading.h"

namespace zelt {
namespace {

constexpr wchar_t className[] = L"SplashScreenWindow";
constexpr UINT classStyle = CS_DBLCLKS | CS_SAVEBITS | CS_DROPSHADOW;

bool registerClassWithStyle(UINT style) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = style;
    windowClass.lpfnWndProc = SplashWindow::windowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = className;
    return RegisterClassExW(&windowClass) != 0;
}

// Some systems refuse a drop shadow; the splash then goes without one.
bool registerSplashClass(bool shadow) {
    const UINT style = shadow ? classStyle : classStyle & ~CS_DROPSHADOW;
    if (registerClassWithStyle(style)) return true;
    return (style & CS_DROPSHADOW) != 0 && registerClassWithStyle(style & ~CS_DROPSHADOW);
}

// The splash takes no typing. Without an input method on its thread, its
// window comes without the default IME window that the system would make
// beside it, and is on screen sooner. imm32 is only asked when user32 has
// loaded it already, so that no library is loaded for it.
void disableInputMethod() {
    const HMODULE imm = GetModuleHandleW(L"imm32.dll");
    if (imm == nullptr) return;
    using DisableIme = BOOL(WINAPI*)(DWORD threadId);
    const auto disable = exportedAs<DisableIme>(imm, "ImmDisableIME");
    if (disable != nullptr) disable(GetCurrentThreadId());
}

}  // namespace

SplashWindow::SplashWindow(std::wstring imagePath, bool shadow, std::atomic<HWND>& messageOwner)
    : imagePath_(std::move(imagePath)),
      shadow_(shadow),
      messageOwner_(messageOwner) {}

SplashWindow::~SplashWindow() { close(); }

bool SplashWindow::start() {
    thread_.reset(CreateThread(nullptr, 0, &SplashWindow::threadMain, this, 0, &threadId_));
    return static_cast<bool>(thread_);
}

void SplashWindow::close() {
    if (!thread_) return;
    do {
        PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    } while (WaitForSingleObject(thread_.get(), 10) == WAIT_TIMEOUT);
    thread_.reset();
}

DWORD WINAPI SplashWindow::threadMain(void* splash) {
    static_cast<SplashWindow*>(splash)->runMessageLoop();
    return 0;
}

void SplashWindow::runMessageLoop() {
    const HWND window = createWindow(imagePath_, shadow_);
    if (window != nullptr) {
        // Set before the window is shown, so every WM_PAINT finds the object.
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        messageOwner_.store(window);
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (window == nullptr) return;
    // A message box given a destroyed owner would not be shown at all.
    HWND expected = window;
    messageOwner_.compare_exchange_strong(expected, nullptr);
    DestroyWindow(window);
}

HWND SplashWindow::createWindow(const std::wstring& imagePath, bool shadow) {
    disableInputMethod();
    // Registered once per process; the splash window is made once at most.
    static const bool registered = registerSplashClass(shadow);
    const SIZE size = renderImage(imagePath);
    const int x = centredOrigin(GetSystemMetrics(SM_CXSCREEN), size.cx);
    const int y = centredOrigin(GetSystemMetrics(SM_CYSCREEN), size.cy);
    if (!registered) return nullptr;
    return CreateWindowExW(WS_EX_TOOLWINDOW, className, nullptr, WS_POPUP, x, y, size.cx, size.cy, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

SIZE SplashWindow::renderImage(const std::wstring& imagePath) {
    bitmap_.reset();
    const gdiplus::Api* api = gdiplus::started();
    if (api == nullptr) return SIZE{0, 0};
    bitmap_ = renderImageFile(*api, imagePath);
    BITMAP info{};
    if (!bitmap_ || GetObjectW(bitmap_.get(), sizeof info, &info) == 0) return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

LRESULT CALLBACK SplashWindow::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            paint(window, reinterpret_cast<const SplashWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA)));
            return 0;
        case WM_ERASEBKGND:
            // Never erased: no background colour ever shows behind the image.
            return 1;
        case WM_CLOSE:
            // Alt+F4 must not take the splash down: it goes only with its
            // thread, which also releases messageOwner first.
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

void SplashWindow::paint(HWND window, const SplashWindow* splash) {
    PAINTSTRUCT paint;
    const HDC target = BeginPaint(window, &paint);
    BITMAP info{};
    if (target != nullptr && splash != nullptr && splash->bitmap_ &&
        GetObjectW(splash->bitmap_.get(), sizeof info, &info) != 0) {
        const MemoryDc source(target);
        const SelectedObject selected(source.get(), splash->bitmap_.get());
        if (source && selected) BitBlt(target, 0, 0, info.bmWidth, info.bmHeight, source.get(), 0, 0, SRCCOPY);
    }
    EndPaint(window, &paint);
}

}  // namespace zelt
