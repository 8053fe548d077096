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

// What a click on a link does, given the window the link lies in; true when
// it showed something, which marks the link visited.
using LinkAction = std::function<bool(HWND owner)>;

// A link whose text is not an address: a click runs action (writes a file
// and shows it, for instance); the tooltip shows the text.
bool makeHyperlink(HWND control, LinkAction action);

}  // namespace zelt
