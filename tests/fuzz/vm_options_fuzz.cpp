// "Virtual Machine Parameters" cut into options and each option unquoted.
#include "fuzz_support.h"
#include "jvm/command/plain/vm_option_text.h"

using namespace zelt;

namespace {

// The options are the text in order, with only runs of blanks between them.
void checkSplit(std::wstring_view text, const TextList& options) {
    if (text.empty()) {
        fuzz::check(options.empty(), "an empty text gives no option");
        return;
    }
    std::size_t position = 0;
    for (std::size_t i = 0; i < options.size(); ++i) {
        fuzz::check(i == 0 || !options[i].empty(), "only a leading blank gives an empty option");
        fuzz::check(text.substr(position, options[i].size()) == options[i], "options are the text in order");
        fuzz::check(findOptionEnd(text, position) == position + options[i].size(), "an option ends where found");
        position += options[i].size();
        const std::size_t blanks = position;
        while (position < text.size() && text[position] == L' ') ++position;
        fuzz::check(i + 1 == options.size() || position > blanks, "blanks between options");
    }
    fuzz::check(position == text.size(), "the options cover the text");
}

void checkUnquoting(std::wstring option) {
    const std::wstring original = option;
    unquoteOption(option);
    fuzz::check(option.size() <= original.size(), "unquoting only removes");
    if (original.find(L'"') == std::wstring::npos) fuzz::check(option == original, "no quote, no change");
}

}  // namespace

// The whole input is the setting's text. Its lines, quoted and joined by
// blanks, must also come back as one option each.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::wstring text = fuzz::wideText(data, size);
    const TextList options = splitVmParameters(text);
    checkSplit(text, options);
    for (const std::wstring& option : options) checkUnquoting(option);

    TextList lines;
    std::wstring quoted;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) end = text.size();
        std::wstring line = text.substr(start, end - start);
        std::erase(line, L'"');
        if (!quoted.empty()) quoted += L' ';
        quoted += L'"' + line + L'"';
        lines.push_back(std::move(line));
        start = end + 1;
    }
    TextList again = splitVmParameters(quoted);
    for (std::wstring& option : again) unquoteOption(option);
    fuzz::check(again == lines, "quoted options come back unquoted, blanks and all");
    return 0;
}
