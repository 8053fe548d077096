#pragma once
// Controls that follow their window's client area when it is resized: each
// control of a table grows and/or moves by the change of the client size
// since the layout was set up.
#include <windows.h>

#include <span>

namespace zelt {

// What of a control follows the change (dx, dy) of the client area; the
// flags combine.
enum ResizeFollow : unsigned {
    growWidth = 1,   // width + dx
    growHeight = 2,  // height + dy
    moveLeft = 4,    // left + dx
    moveTop = 8,     // top + dy
};

struct ControlLayout {
    int id;
    unsigned follow;  // ResizeFollow flags
};

// Takes the current client size and the current rectangles of the table's
// controls as the starting point, and from then on places the controls anew
// on every WM_SIZE. Call it once the window has its initial size, e.g. from a
// dialog's onInit. Controls missing from the window are passed over. The
// layout cleans up after itself when the window is destroyed. False when the
// window could not be subclassed.
bool addResizeLayout(HWND window, std::span<const ControlLayout> table);

}  // namespace zelt
