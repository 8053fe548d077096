#include "jvm/command/plain/java_options.h"

#include <array>

namespace zelt {
namespace {

bool isJavaSpace(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f' || c == L'\v';
}

struct TwoWordOption {
    std::wstring_view word;     // as java takes it
    std::wstring_view vmName;   // the one-word form's name, before "="
};

// java.c's module options that take their value as the next word.
constexpr std::array<TwoWordOption, 10> twoWordOptions{{
    {L"-p", L"--module-path"},
    {L"--module-path", L"--module-path"},
    {L"--upgrade-module-path", L"--upgrade-module-path"},
    {L"--add-modules", L"--add-modules"},
    {L"--enable-native-access", L"--enable-native-access"},
    {L"--limit-modules", L"--limit-modules"},
    {L"--add-exports", L"--add-exports"},
    {L"--add-opens", L"--add-opens"},
    {L"--add-reads", L"--add-reads"},
    {L"--patch-module", L"--patch-module"},
}};

const TwoWordOption* twoWordOption(std::wstring_view option) {
    for (const TwoWordOption& entry : twoWordOptions) {
        if (entry.word == option) return &entry;
    }
    return nullptr;
}

}  // namespace

TextList splitJdkJavaOptions(std::wstring_view text) {
    TextList words;
    std::wstring word;
    bool inWord = false;
    wchar_t quote = 0;
    for (const wchar_t c : text) {
        if (quote != 0) {
            if (c == quote) {
                quote = 0;
            } else {
                word.push_back(c);
            }
        } else if (c == L'"' || c == L'\'') {
            quote = c;
            inWord = true;
        } else if (isJavaSpace(c)) {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            word.push_back(c);
            inWord = true;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

JoinedOptions joinModuleOptions(const TextList& options) {
    JoinedOptions joined;
    for (std::size_t i = 0; i < options.size(); ++i) {
        const TwoWordOption* entry = twoWordOption(options[i]);
        if (entry == nullptr) {
            joined.options.push_back(options[i]);
            continue;
        }
        if (i + 1 == options.size()) {
            if (joined.withoutValue.empty()) joined.withoutValue = options[i];
            continue;
        }
        joined.options.push_back(std::wstring(entry->vmName) + L"=" + options[++i]);
    }
    return joined;
}

}  // namespace zelt
