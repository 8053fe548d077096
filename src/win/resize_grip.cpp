#include "win/resize_grip.h"

#include <memory>

#include "win/owned_subclass.h"

namespace zelt {

namespace {

constexpr UINT_PTR subclassId = 0x7A6772;  // any value unique to this subclass

struct Grip {
    HWND grip = nullptr;
    SIZE minimum{};
};

SIZE gripSize() { return SIZE{GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)}; }

void placeGrip(HWND window, const Grip& state) {
    RECT client;
    GetClientRect(window, &client);
    const SIZE size = gripSize();
    SetWindowPos(state.grip, nullptr, client.right - size.cx, client.bottom - size.cy, size.cx, size.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // A maximised window cannot be resized by its corner.
    ShowWindow(state.grip, IsZoomed(window) ? SW_HIDE : SW_SHOWNA);
}

LRESULT CALLBACK gripProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    Grip& state = *reinterpret_cast<Grip*>(data);
    switch (message) {
    case WM_GETMINMAXINFO: {
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        auto& info = *reinterpret_cast<MINMAXINFO*>(lParam);
        info.ptMinTrackSize.x = state.minimum.cx;
        info.ptMinTrackSize.y = state.minimum.cy;
        return result;
    }
    case WM_SIZE: {
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        placeGrip(window, state);
        return result;
    }
    case WM_NCDESTROY:
        return endOwnedSubclass(window, wParam, lParam, &gripProcedure, subclassId, state);
    default:
        return DefSubclassProc(window, message, wParam, lParam);
    }
}

}  // namespace

bool addResizeGrip(HWND window) {
    RECT bounds;
    if (!GetWindowRect(window, &bounds)) return false;
    auto state = std::make_unique<Grip>();
    state->minimum = SIZE{bounds.right - bounds.left, bounds.bottom - bounds.top};
    // A size-grip scroll bar does the resizing itself: dragging it sizes its parent.
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window, GWLP_HINSTANCE));
    constexpr DWORD style = WS_CHILD | WS_CLIPSIBLINGS | SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN;
    state->grip = CreateWindowExW(0, L"SCROLLBAR", nullptr, style, 0, 0, 0, 0, window, nullptr, instance, nullptr);
    if (state->grip == nullptr) return false;
    const HWND grip = state->grip;
    Grip* const attached = attachOwnedSubclass(window, &gripProcedure, subclassId, std::move(state));
    if (attached == nullptr) {
        DestroyWindow(grip);
        return false;
    }
    // Above the other controls, so that none covers the corner.
    SetWindowPos(attached->grip, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    placeGrip(window, *attached);
    return true;
}

}  // namespace zelt
