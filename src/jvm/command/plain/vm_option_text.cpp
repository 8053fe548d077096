#include "jvm/command/plain/vm_option_text.h"

namespace zelt {
namespace {

constexpr std::size_t none = std::wstring_view::npos;

}  // namespace

// Both walk the text once: a search for the next quote from every option's
// start would cross the whole rest of a long value each time.

std::size_t findOptionEnd(std::wstring_view text, std::size_t start) {
    std::size_t position = start;
    for (;;) {
        while (position < text.size() && text[position] != L' ' && text[position] != L'"') ++position;
        if (position >= text.size() || text[position] == L' ') return position;
        // A quoted run: blanks inside it do not end the option.
        const std::size_t close = text.find(L'"', position + 1);
        if (close == none) {
            // An unclosed quote groups nothing.
            const std::size_t blank = text.find(L' ', position + 1);
            return blank == none ? text.size() : blank;
        }
        position = close + 1;
        // A doubled quote ends the run at its second half.
        if (position < text.size() && text[position] == L'"') ++position;
    }
}

void unquoteOption(std::wstring& text) {
    std::wstring result;
    std::size_t position = 0;
    for (;;) {
        const std::size_t open = text.find(L'"', position);
        if (open == none || open + 1 == text.size()) break;
        std::size_t close = text.find(L'"', open + 1);
        if (close == none) break;
        // A doubled quote ends the run at its second half; the first half
        // stays as a literal quote.
        if (close + 1 < text.size() && text[close + 1] == L'"') ++close;
        result.append(text, position, open - position);
        result.append(text, open + 1, close - open - 1);
        position = close + 1;
    }
    if (position == 0) return;
    result.append(text, position, std::wstring::npos);
    text = std::move(result);
}

TextList splitVmParameters(std::wstring_view text) {
    TextList options;
    if (text.empty()) return options;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = findOptionEnd(text, start);
        options.emplace_back(text.substr(start, end - start));
        if (end >= text.size()) return options;
        start = end;
        while (start < text.size() && text[start] == L' ') ++start;
        if (start >= text.size()) return options;
    }
}

}  // namespace zelt
