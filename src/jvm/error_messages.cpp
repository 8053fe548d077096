#include "jvm/error_messages.h"

#include <string>

#include "base/message_format.h"
#include "win/string_table.h"

namespace zelt {

void showError(HWND owner, std::wstring_view text) {
    const std::wstring terminated(text);
    // No caption of our own: Windows shows its default title. The answer does
    // not matter; a box that cannot be shown is as good as a closed one.
    MessageBoxW(owner, terminated.c_str(), nullptr, MB_OK | MB_ICONERROR);
}

void showFormattedError(HWND owner, unsigned formatId, std::initializer_list<std::wstring_view> texts,
                        std::optional<std::int32_t> number) {
    showError(owner, formatMessage(loadStringTableText(formatId), texts, number));
}

}  // namespace zelt
