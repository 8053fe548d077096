#pragma once
// A window subclass that owns the state it works with: attached together
// with the state, and ended at the window's WM_NCDESTROY, where the subclass
// is removed and the state freed, so that nothing outlives the window.
#include <windows.h>
#include <commctrl.h>

#include <memory>

namespace zelt {

// Subclasses window with procedure, which finds the state in its last
// parameter. The state then belongs to the subclass; null (and the state
// freed) when the window could not be subclassed.
template <typename State>
State* attachOwnedSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id, std::unique_ptr<State> state) {
    if (!SetWindowSubclass(window, procedure, id, reinterpret_cast<DWORD_PTR>(state.get()))) return nullptr;
    return state.release();
}

// The procedure's answer to WM_NCDESTROY: removes the subclass, passes the
// message on and frees the state.
template <typename State>
LRESULT endOwnedSubclass(HWND window, WPARAM wParam, LPARAM lParam, SUBCLASSPROC procedure, UINT_PTR id,
                         State& state) {
    RemoveWindowSubclass(window, procedure, id);
    const std::unique_ptr<State> owned(&state);
    return DefSubclassProc(window, WM_NCDESTROY, wParam, lParam);
}

}  // namespace zelt
