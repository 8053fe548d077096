// The launcher's command-line splitter on any text.
#include <algorithm>

#include "base/plain/command_line.h"
#include "base/plain/text.h"
#include "fuzz_support.h"

using namespace zelt;

namespace {

// Quoting every argument again gives the same list back, as long as no
// argument holds a quote (a quote cannot be escaped).
void checkRequoting(const TextList& arguments) {
    std::wstring text;
    for (const std::wstring& argument : arguments) {
        if (argument.find(L'"') != std::wstring::npos) return;
        text += L'"' + argument + L"\" ";
    }
    TextList again;
    splitArguments(text, again);
    fuzz::check(again == arguments, "quoted arguments split into themselves");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::wstring text = fuzz::wideText(data, size);

    TextList arguments{L"kept"};
    splitArguments(text, arguments);
    fuzz::check(arguments.front() == L"kept", "appends without clearing");
    arguments.erase(arguments.begin());

    std::size_t characters = 0;
    for (const std::wstring& argument : arguments) characters += argument.size();
    fuzz::check(characters + arguments.size() <= text.size() + 1, "arguments hold no more than the text");
    for (const std::wstring& argument : arguments) {
        fuzz::check(text.find(argument) != std::wstring::npos, "each argument is a piece of the text");
    }
    checkRequoting(arguments);

    const TextList fromCommandLine = argumentsFromCommandLine(text);
    TextList whole;
    splitArguments(trimWideSpace(text), whole);
    fuzz::check(fromCommandLine.size() == (whole.empty() ? 0 : whole.size() - 1), "program name dropped");
    fuzz::check(std::equal(fromCommandLine.begin(), fromCommandLine.end(), whole.begin() + (whole.empty() ? 0 : 1)),
                "the other arguments kept in order");

    const bool noSplash = std::find(arguments.begin(), arguments.end(), L"-nosplash") != arguments.end() ||
                          std::find(arguments.begin(), arguments.end(), L"/nosplash") != arguments.end();
    fuzz::check(wantsSplash(arguments) == !noSplash, "splash unless asked not to");
    return 0;
}
