#include "jvm/command/plain/vm_option_text.h"

#include <gtest/gtest.h>

namespace zelt {
namespace {

// Q stands for one double quote, so that the cases read like the settings.
std::wstring q(std::wstring_view text) {
    std::wstring result(text);
    for (wchar_t& c : result) {
        if (c == L'Q') c = L'"';
    }
    return result;
}

TextList unquotedOptions(std::wstring_view text) {
    TextList options = splitVmParameters(q(text));
    for (auto& option : options) unquoteOption(option);
    return options;
}

TEST(VmParameters, SplitAtBlanksOutsideQuotesAndUnquote) {
    const struct {
        const wchar_t* text;
        TextList expected;
    } cases[] = {
        {L"-Xmx512m  -Dname=Qtwo wordsQ -Dx=1", {L"-Xmx512m", L"-Dname=two words", L"-Dx=1"}},
        {L"-Dq=Qsay QQhiQQQ", {q(L"-Dq=say QhiQ")}},
        {L"-Da=Qx yQ-Db=Qz wQ", {L"-Da=x y-Db=z w"}},
        {L"QunclosedQQ x", {q(L"unclosedQ"), L"x"}},
        {L"-Dq=Qopen to the end", {q(L"-Dq=Qopen"), L"to", L"the", L"end"}},
        {L"Q", {q(L"Q")}},
        {L"a   ", {L"a"}},
        {L"", {}},
        {L" a", {L"", L"a"}},
        {L"-Dp=QQ", {L"-Dp="}},
        {L"-Dp=QQQQ", {q(L"-Dp=QQ")}},
    };
    for (const auto& c : cases) EXPECT_EQ(unquotedOptions(c.text), c.expected) << c.text;
}

// A value of a million characters: quoted runs, blanks and an unclosed quote
// at the very end, which every option's search used to cross again.
TEST(VmParameters, AMillionCharacterValueKeepsEveryOption) {
    std::wstring text;
    constexpr int count = 50000;
    for (int i = 0; i < count; ++i) text += q(L"-Dp=Qa bQ -Dx ");
    text += q(L"-Dlast=Q");
    ASSERT_GT(text.size(), 700000u);
    const TextList options = unquotedOptions(text);
    ASSERT_EQ(options.size(), 2u * count + 1);
    EXPECT_EQ(options.front(), L"-Dp=a b");
    EXPECT_EQ(options[2 * count - 1], L"-Dx");
    EXPECT_EQ(options.back(), q(L"-Dlast=Q"));
}

TEST(VmParameters, FindOptionEndFromAStart) {
    const std::wstring text = q(L"a Qb cQ d");
    EXPECT_EQ(findOptionEnd(text, 0), 1u);
    EXPECT_EQ(findOptionEnd(text, 2), 7u);
    EXPECT_EQ(findOptionEnd(text, 8), text.size());
}

}  // namespace
}  // namespace zelt
