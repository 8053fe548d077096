#include "win/narrow_text.h"

#include <gtest/gtest.h>

namespace zelt {
namespace {

TEST(NarrowText, CodePagesAndTheirDefaultCharacter) {
    const struct {
        const wchar_t* text;
        UINT codePage;
        const char* expected;
    } cases[] = {
        {L"-Dx=\u00C4\u20AC", 1252, "-Dx=\xC4\x80"},
        {L"-Dx=\u6771", 1252, "-Dx=?"},  // a letter the page lacks, with no look-alike
        {L"-Dx=\u03B1", 1253, "-Dx=\xE1"},
        {L"-Dx=\u03B1\u6771", CP_UTF8, "-Dx=\xCE\xB1\xE6\x9D\xB1"},
        {L"", 1252, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(toCodePage(c.text, c.codePage), c.expected) << c.codePage;
}

// The VM decodes its options with the process's code page; the thread's
// locale must not change what the launcher hands it.
TEST(NarrowText, ProcessCodePageWhateverTheThreadLocale) {
    const LCID saved = GetThreadLocale();
    SetThreadLocale(MAKELCID(MAKELANGID(LANG_GREEK, SUBLANG_GREEK_GREECE), SORT_DEFAULT));
    const std::wstring text = L"C:\\\u03B1\u00E9\\app.jar";
    const std::string converted = toAnsi(text);
    SetThreadLocale(saved);
    EXPECT_EQ(converted, toCodePage(text, GetACP()));
    if (GetACP() != 1253) {
        EXPECT_NE(converted, toCodePage(text, 1253));
    }
}

}  // namespace
}  // namespace zelt
