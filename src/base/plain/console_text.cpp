#include "base/plain/console_text.h"

namespace zelt {
namespace {

bool isLineBreak(wchar_t c) { return c == L'\r' || c == L'\n'; }

}  // namespace

std::wstring consoleMessageLine(std::wstring_view executableName, std::wstring_view text) {
    std::wstring line(executableName);
    line += L": ";
    const size_t start = line.size();
    bool inBreak = false;
    for (const wchar_t c : text) {
        if (isLineBreak(c)) {
            inBreak = true;
            continue;
        }
        // A break next to a blank would leave two blanks; one is enough.
        if (inBreak && line.size() > start && line.back() != L' ' && c != L' ') line += L' ';
        inBreak = false;
        line += c;
    }
    while (line.size() > start && (line.back() == L' ' || line.back() == L'\t')) line.pop_back();
    line += L"\r\n";
    return line;
}

std::wstring runtimeNotFoundText(const RuntimeNotFoundFacts& facts) {
    const std::wstring name(facts.executableName);
    std::wstring text = consoleMessageLine(name, facts.requirement);
    text += consoleMessageLine(name, L"  " + std::wstring(facts.downloadUrl));
    text += consoleMessageLine(name, L"To use a runtime that is installed already, write its folder as \"JRE Path\" "
                                     L"in section [Java Runtime Environment] of " +
                                         std::wstring(facts.settingsFile) +
                                         L", or set the environment variable JAVA_HOME to it.");
    return text;
}

}  // namespace zelt
