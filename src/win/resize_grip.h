#pragma once
#include <windows.h>

namespace zelt {

// Gives a resizable window (WS_THICKFRAME) a size grip in the bottom-right
// corner of its client area and keeps the window from being made smaller than
// it is now. Call it once the window has its initial size, e.g. from a
// dialog's onInit; moving the window's own controls on WM_SIZE stays the
// window's business. The grip cleans up after itself when the window is
// destroyed. False when the window could not be subclassed.
bool addResizeGrip(HWND window);

}  // namespace zelt
