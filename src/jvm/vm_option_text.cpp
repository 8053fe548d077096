#include "jvm/vm_option_text.h"

namespace zelt {
namespace {

constexpr std::size_t none = std::wstring_view::npos;

}  // namespace

std::size_t findOptionEnd(std::wstring_view text, std::size_t start) {
    std::size_t blank = text.find(L' ', start);
    std::size_t quote = text.find(L'"', start);
    while (quote != none) {
        if (blank == none) return text.size();
        if (blank < quote) return blank;
        if (quote + 1 == text.size()) return blank;
        std::size_t close = text.find(L'"', quote + 1);
        if (close == none) return blank;
        if (close + 1 < text.size() && text[close + 1] == L'"') ++close;
        blank = text.find(L' ', close + 1);
        quote = text.find(L'"', close + 1);
    }
    return blank == none ? text.size() : blank;
}

void unquoteOption(std::wstring& text) {
    std::size_t position = 0;
    for (;;) {
        const std::size_t open = text.find(L'"', position);
        if (open == none || open + 1 == text.size()) return;
        std::size_t close = text.find(L'"', open + 1);
        if (close == none) return;
        // A doubled quote ends the run at its second half; the first half
        // stays as a literal quote.
        if (close + 1 < text.size() && text[close + 1] == L'"') ++close;
        const std::size_t innerLength = close - open - 1;
        text.erase(close, 1);
        text.erase(open, 1);
        position = open + innerLength;
        if (position >= text.size()) return;
    }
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
