#pragma once
#include <windows.h>

namespace zelt {

// Centres window over its owner; over the work area of the nearest monitor
// when it has no owner, or the owner is hidden or minimised. The window is
// kept inside that monitor's work area, so its caption stays reachable.
void centreWindow(HWND window);

}  // namespace zelt
