#include "base/plain/reference_expansion.h"

#include <gtest/gtest.h>

#include <map>

namespace zelt {
namespace {

std::wstring expand(std::wstring_view text) {
    // Names compare without regard to case, as Windows does.
    const std::map<std::wstring, std::wstring> variables{{L"TEMP", L"C:\\Temp"}, {L"EMPTY", L""}, {L"PCT", L"%TEMP%"}};
    return expandReferences(text, [&](std::wstring_view name) -> std::optional<std::wstring> {
        std::wstring upper(name);
        for (wchar_t& c : upper) {
            if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
        }
        const auto found = variables.find(upper);
        if (found == variables.end()) return std::nullopt;
        return found->second;
    });
}

TEST(ReferenceExpansion, WindowsRules) {
    const struct {
        const wchar_t* text;
        const wchar_t* expected;
    } cases[] = {
        {L"%TEMP%\\app.log", L"C:\\Temp\\app.log"},
        {L"%temp%", L"C:\\Temp"},
        {L"%NO_SUCH_VARIABLE%\\x", L"%NO_SUCH_VARIABLE%\\x"},
        {L"50%", L"50%"},
        {L"%", L"%"},
        {L"%%", L"%%"},
        {L"%%TEMP%", L"%C:\\Temp"},           // an empty name is no reference
        {L"%NOPE%TEMP%", L"%NOPEC:\\Temp"},  // the closing % of an unknown name opens the next
        {L"a%EMPTY%b", L"ab"},
        {L"%PCT%", L"%TEMP%"},  // values are not expanded again
        {L"%TEMP", L"%TEMP"},
        {L"", L""},
        {L"no references", L"no references"},
    };
    for (const auto& c : cases) EXPECT_EQ(expand(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace zelt
