#include "win/resize_layout.h"

#include <memory>
#include <vector>

#include "win/owned_subclass.h"

namespace zelt {

namespace {

constexpr UINT_PTR subclassId = 0x7A6C79;  // any value unique to this subclass

struct PlacedControl {
    HWND control;
    RECT start;  // in the client coordinates of the window
    unsigned follow;
};

struct Layout {
    SIZE startClient{};
    std::vector<PlacedControl> controls;
};

RECT followed(const PlacedControl& placed, LONG dx, LONG dy) {
    RECT rect = placed.start;
    if (placed.follow & moveLeft) OffsetRect(&rect, dx, 0);
    if (placed.follow & moveTop) OffsetRect(&rect, 0, dy);
    if (placed.follow & growWidth) rect.right += dx;
    if (placed.follow & growHeight) rect.bottom += dy;
    return rect;
}

void placeControls(HWND window, const Layout& layout) {
    RECT client;
    if (!GetClientRect(window, &client)) return;
    const LONG dx = client.right - layout.startClient.cx;
    const LONG dy = client.bottom - layout.startClient.cy;
    HDWP positions = BeginDeferWindowPos(static_cast<int>(layout.controls.size()));
    for (const PlacedControl& placed : layout.controls) {
        const RECT rect = followed(placed, dx, dy);
        constexpr UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
        const int width = rect.right - rect.left;
        const int height = rect.bottom - rect.top;
        if (positions != nullptr) {
            positions = DeferWindowPos(positions, placed.control, nullptr, rect.left, rect.top, width, height, flags);
        } else {
            SetWindowPos(placed.control, nullptr, rect.left, rect.top, width, height, flags);
        }
    }
    if (positions != nullptr) EndDeferWindowPos(positions);
    // Controls that moved leave parts of their old places unpainted.
    InvalidateRect(window, nullptr, TRUE);
}

LRESULT CALLBACK layoutProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    Layout& layout = *reinterpret_cast<Layout*>(data);
    switch (message) {
    case WM_SIZE: {
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        // A minimised window has no client area to follow.
        if (wParam != SIZE_MINIMIZED) placeControls(window, layout);
        return result;
    }
    case WM_NCDESTROY:
        return endOwnedSubclass(window, wParam, lParam, &layoutProcedure, subclassId, layout);
    default:
        return DefSubclassProc(window, message, wParam, lParam);
    }
}

}  // namespace

bool addResizeLayout(HWND window, std::span<const ControlLayout> table) {
    RECT client;
    if (!GetClientRect(window, &client)) return false;
    auto layout = std::make_unique<Layout>();
    layout->startClient = SIZE{client.right, client.bottom};
    for (const ControlLayout& entry : table) {
        const HWND control = GetDlgItem(window, entry.id);
        RECT rect;
        if (control == nullptr || !GetWindowRect(control, &rect)) continue;
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
        layout->controls.push_back({control, rect, entry.follow});
    }
    return attachOwnedSubclass(window, &layoutProcedure, subclassId, std::move(layout)) != nullptr;
}

}  // namespace zelt
