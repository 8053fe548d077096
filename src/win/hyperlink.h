#pragma once
#include <windows.h>

#include <functional>
#include <string>

namespace zelt {

// Turns a static control into a link to the address that is its text: the
// text keeps its font but is drawn underlined in the colours the user set for
// web links (blue, purple once visited, when none are set), the control is
// sized to its text and only the text reacts to the mouse, the mouse shows a
// hand over it, a tooltip shows the address, and a click opens the address
// with the shell's "open" verb.
// Nothing is reported when the shell cannot open it; the shell wants COM
// initialised (single-threaded) on the calling thread.
//
// Call it once the control has its font, e.g. from the dialog's onInit. The
// link cleans up after itself when the control is destroyed. False when the
// control could not be subclassed; it then stays a plain text.
bool makeHyperlink(HWND control);

// The address a link opens, made when it is clicked; empty opens nothing.
using LinkTarget = std::function<std::wstring()>;

// A link whose text is not its address: a click opens what target returns
// (a file written on demand, for instance); the tooltip shows the text.
bool makeHyperlink(HWND control, LinkTarget target);

}  // namespace zelt
