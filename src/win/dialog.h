#pragma once
// A modal dialog from a dialog template, with its messages routed to an
// object: a dialog class derives from Dialog and overrides the handlers it
// needs.
#include <windows.h>

#include <exception>
#include <string>

namespace zelt {

// The whole text of a window or control.
std::wstring windowText(HWND window);

class Dialog {
public:
    Dialog() = default;
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;
    virtual ~Dialog() = default;

    // Shows the template of instance modally and returns the value given to
    // end, or -1 when the dialog could not be created. An exception raised by
    // a handler closes the dialog and is raised again here, after the dialog
    // is gone, since none may cross the dialog procedure.
    int showModal(HINSTANCE instance, int templateId, HWND owner);

    // The dialog window while it is shown, null otherwise.
    HWND handle() const { return window_; }

protected:
    // WM_INITDIALOG. True lets Windows put the focus on the first tab stop.
    virtual bool onInit() { return true; }
    // WM_COMMAND. The default closes the dialog with IDOK or IDCANCEL; Esc
    // and the close box arrive as IDCANCEL. True when handled.
    virtual bool onCommand(int id, int code);
    // Every other message; the result goes back to the dialog manager
    // (FALSE: not handled, default processing applies).
    virtual INT_PTR onMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void end(int result);

    HWND item(int id) const { return GetDlgItem(window_, id); }
    void setItemText(int id, const std::wstring& text);
    std::wstring itemText(int id) const;
    void enableItem(int id, bool enabled);

private:
    static INT_PTR CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    std::exception_ptr failure_;
};

}  // namespace zelt
