#pragma once
// The launcher's one way to tell the user that a launch failed: a modal
// message box with the error icon and Windows' default caption, or in a
// console twin one line on the standard error. A service shows no window:
// each message is a line on its standard error and an event-log entry.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace zelt {

class ErrorBox {
public:
    // toConsole: each message is one line on the standard error, prefixed
    // with the executable's name; the box follows only when the console is
    // this process's alone (`consoleWaiter` aside, see consoleIsOwnAlone)
    // and would close with it.
    // eventSource: the service's name in a service, which never shows a
    // box (it would wait for ever on a desktop nobody sees); empty otherwise.
    explicit ErrorBox(bool toConsole = false, DWORD consoleWaiter = 0, std::wstring eventSource = {})
        : toConsole_(toConsole), consoleWaiter_(consoleWaiter), eventSource_(std::move(eventSource)) {}

    // Shows text, owned by the window that owner() holds at the time.
    void show(std::wstring_view text) const;
    // Fills the string-table text `formatId` (see formatMessage) and shows it.
    void showFormatted(unsigned formatId, std::initializer_list<std::wstring_view> texts,
                       std::optional<std::int32_t> number = std::nullopt) const;

    // Tells that a command worked: a line on the standard output of a
    // console twin, a box with the information icon otherwise.
    void inform(std::wstring_view text) const;

    // The window that owns the boxes, so that they stay in front of it: the
    // splash window's thread sets it while the window exists, and any thread
    // may show a box meanwhile.
    std::atomic<HWND>& owner() { return owner_; }

    bool toConsole() const { return toConsole_; }
    // A service's: no window may be shown.
    bool windowless() const { return !eventSource_.empty(); }

private:
    const bool toConsole_;
    const DWORD consoleWaiter_;
    const std::wstring eventSource_;
    std::atomic<HWND> owner_{nullptr};
};

}  // namespace zelt
