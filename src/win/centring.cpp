#include "win/centring.h"

namespace zelt {

namespace {

// Where a span of size length centred over [low, high) starts, kept inside
// [areaLow, areaHigh) as far as it fits.
LONG centredStart(LONG low, LONG high, LONG length, LONG areaLow, LONG areaHigh) {
    LONG start = low + (high - low - length) / 2;
    if (start + length > areaHigh) start = areaHigh - length;
    if (start < areaLow) start = areaLow;
    return start;
}

}  // namespace

void centreWindow(HWND window) {
    RECT own;
    if (!GetWindowRect(window, &own)) return;

    const HWND owner = GetWindow(window, GW_OWNER);
    const bool overOwner = owner != nullptr && IsWindowVisible(owner) && !IsIconic(owner);

    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    const HMONITOR nearest = MonitorFromWindow(overOwner ? owner : window, MONITOR_DEFAULTTONEAREST);
    if (!GetMonitorInfoW(nearest, &monitor)) return;
    const RECT area = monitor.rcWork;

    RECT target = area;
    if (overOwner && !GetWindowRect(owner, &target)) target = area;

    const LONG width = own.right - own.left;
    const LONG height = own.bottom - own.top;
    const LONG left = centredStart(target.left, target.right, width, area.left, area.right);
    const LONG top = centredStart(target.top, target.bottom, height, area.top, area.bottom);
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace zelt
