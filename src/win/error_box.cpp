#include "win/error_box.h"

#include <string>

#include "base/plain/console_text.h"
#include "base/plain/message_format.h"
#include "win/console.h"
#include "win/event_log.h"
#include "win/module_path.h"
#include "win/string_table.h"

namespace zelt {

void ErrorBox::show(std::wstring_view text) const {
    if (windowless()) {
        writeStandardError(consoleMessageLine(executableFileName(), text));
        reportErrorEvent(eventSource_, std::wstring(text));
        return;
    }
    if (toConsole_) {
        writeStandardError(consoleMessageLine(executableFileName(), text));
        if (!consoleIsOwnAlone(consoleWaiter_)) return;
    }
    const std::wstring terminated(text);
    // No caption of our own: Windows shows its default title. The answer does
    // not matter; a box that cannot be shown is as good as a closed one.
    MessageBoxW(owner_.load(), terminated.c_str(), nullptr, MB_OK | MB_ICONERROR);
}

void ErrorBox::inform(std::wstring_view text) const {
    if (windowless()) return;
    if (toConsole_) return writeStandardOutput(consoleMessageLine(executableFileName(), text));
    const std::wstring terminated(text);
    MessageBoxW(owner_.load(), terminated.c_str(), nullptr, MB_OK | MB_ICONINFORMATION);
}

void ErrorBox::showFormatted(unsigned formatId, std::initializer_list<std::wstring_view> texts,
                             std::optional<std::int32_t> number) const {
    show(formatMessage(loadStringTableText(formatId), texts, number));
}

}  // namespace zelt
