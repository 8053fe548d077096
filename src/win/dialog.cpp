#include "win/dialog.h"

#include <utility>

namespace zelt {

namespace {

// The value that tells the caller of DialogBoxParamW that a handler failed;
// showModal raises the stored exception instead of returning it.
constexpr int failedResult = -1;

}  // namespace

std::wstring windowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) return {};
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
    return text;
}

int Dialog::showModal(HINSTANCE instance, int templateId, HWND owner) {
    failure_ = nullptr;
    const INT_PTR result = DialogBoxParamW(instance, MAKEINTRESOURCEW(templateId), owner, &Dialog::procedure,
                                           reinterpret_cast<LPARAM>(this));
    window_ = nullptr;
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    return static_cast<int>(result);
}

INT_PTR CALLBACK Dialog::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Dialog* self = nullptr;
    if (message == WM_INITDIALOG) {
        self = reinterpret_cast<Dialog*>(lParam);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, lParam);
    } else {
        // Messages sent before WM_INITDIALOG (WM_SETFONT and the like) find
        // no object yet and get default processing.
        self = reinterpret_cast<Dialog*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    }
    // After a handler failed, the object is left alone until the dialog is gone.
    if (self == nullptr || self->failure_) return FALSE;
    try {
        return self->dispatch(message, wParam, lParam);
    } catch (...) {
        self->failure_ = std::current_exception();
        EndDialog(window, failedResult);
        return TRUE;
    }
}

INT_PTR Dialog::dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return onInit() ? TRUE : FALSE;
    case WM_COMMAND:
        return onCommand(LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
    case WM_NCDESTROY:
        // The window is going; late messages must not reach the object.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        return onMessage(message, wParam, lParam);
    default:
        return onMessage(message, wParam, lParam);
    }
}

bool Dialog::onCommand(int id, int) {
    if (id != IDOK && id != IDCANCEL) return false;
    end(id);
    return true;
}

INT_PTR Dialog::onMessage(UINT, WPARAM, LPARAM) { return FALSE; }

void Dialog::end(int result) { EndDialog(window_, result); }

void Dialog::setItemText(int id, const std::wstring& text) { SetDlgItemTextW(window_, id, text.c_str()); }

std::wstring Dialog::itemText(int id) const { return windowText(item(id)); }

void Dialog::enableItem(int id, bool enabled) { EnableWindow(item(id), enabled ? TRUE : FALSE); }

}  // namespace zelt
