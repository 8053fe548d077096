#include "base/plain/message_format.h"

namespace zelt {

std::wstring formatMessage(std::wstring_view format, std::initializer_list<std::wstring_view> texts,
                           std::optional<std::int32_t> number) {
    std::wstring result;
    result.reserve(format.size() + 64);
    auto nextText = texts.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        const wchar_t c = format[i];
        if (c != L'%' || i + 1 == format.size()) {
            result.push_back(c);
            continue;
        }
        const wchar_t placeholder = format[i + 1];
        if (placeholder == L's') {
            if (nextText != texts.end()) result.append(*nextText++);
        } else if (placeholder == L'd') {
            if (number) result.append(std::to_wstring(*number));
        } else if (placeholder == L'%') {
            result.push_back(L'%');
        } else {
            result.push_back(c);
            continue;
        }
        ++i;
    }
    return result;
}

std::wstring withAddedLine(std::wstring message, std::wstring_view line) {
    if (line.empty()) return message;
    if (!message.empty() && message.back() != L'\n') message += L'\n';
    message += line;
    return message;
}

}  // namespace zelt
