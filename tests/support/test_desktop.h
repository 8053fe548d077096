// Readies the desktop that the programs under test show their windows on.
// The harness calls it before it starts the first program.
#pragma once

namespace zelt::test {

// Starts the desktop from the harness's own process and, under Wine, keeps
// the X11 window manager out of the windows of the programs it starts (for
// the run only: the previous setting returns when the harness exits).
//
// Why: Wine starts its desktop process from the first process that needs
// it; started from a program under test, it would join that program's job
// and be ended with it, to be started again by the next one. And under Xvfb
// with no window manager, each managed window that closes makes its process
// wait two seconds for the window manager's answer; unmanaged windows (whose
// frames Wine draws itself) close at once.
void prepareDesktop();

}  // namespace zelt::test
