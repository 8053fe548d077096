#include "base/plain/command_line.h"

#include <algorithm>

namespace zelt {
namespace {

constexpr wchar_t blank = L' ';
constexpr wchar_t quote = L'"';

size_t skipBlanks(std::wstring_view text, size_t position) {
    while (position < text.size() && text[position] == blank) ++position;
    return position;
}

}  // namespace

void splitArguments(std::wstring_view text, TextList& list) {
    size_t position = 0;
    while (position < text.size()) {
        size_t next;
        if (text[position] == quote) {
            const size_t close = text.find(quote, position + 1);
            if (close == std::wstring_view::npos) {
                // An unclosed quote takes the whole rest, blanks included.
                list.emplace_back(text.substr(position + 1));
                return;
            }
            list.emplace_back(text.substr(position + 1, close - position - 1));
            next = close + 1;
        } else {
            const size_t end = text.find(blank, position);
            if (end == std::wstring_view::npos) {
                list.emplace_back(text.substr(position));
                return;
            }
            list.emplace_back(text.substr(position, end - position));
            next = end;
        }
        position = skipBlanks(text, next);
    }
}

TextList argumentsFromCommandLine(std::wstring_view commandLine) {
    TextList arguments;
    splitArguments(trimWideSpace(commandLine), arguments);
    if (!arguments.empty()) arguments.erase(arguments.begin());
    return arguments;
}

bool wantsSplash(const TextList& arguments) {
    const auto is = [&](std::wstring_view word) {
        return std::find(arguments.begin(), arguments.end(), word) != arguments.end();
    };
    return !is(L"-nosplash") && !is(L"/nosplash");
}

ServiceCommand serviceCommandOf(const TextList& arguments) {
    if (arguments.empty()) return ServiceCommand::None;
    if (arguments.front() == L"--install-service") return ServiceCommand::Install;
    if (arguments.front() == L"--uninstall-service") return ServiceCommand::Uninstall;
    if (arguments.front() == L"--start-service") return ServiceCommand::Start;
    if (arguments.front() == L"--stop-service") return ServiceCommand::Stop;
    return ServiceCommand::None;
}

}  // namespace zelt
