#include "config/plain/profile_text.h"

#include <gtest/gtest.h>

namespace zelt {
namespace {

using namespace std::literals;

// Latin-1 letters fold like the system's table folds them; enough to see
// that the reader compares through the function it is given.
wchar_t upper(wchar_t c) {
    if ((c >= L'a' && c <= L'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<wchar_t>(c - 0x20);
    return c;
}

bool sameName(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

std::wstring latin1(std::string_view bytes) {
    std::wstring text;
    for (char c : bytes) text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return text;
}

TEST(ProfileText, Syntax) {
    struct Case {
        std::wstring_view text;
        const wchar_t* section;
        const wchar_t* key;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"[A]\r\nk=v", L"A", L"k", L"v"},
        {L"[A]\nk=v\n", L"A", L"k", L"v"},                          // LF only
        {L"[A]\rk=v\r", L"A", L"k", L"v"},                          // CR only
        {L"\r\n\n[A]\r\r\n\nk=v", L"A", L"k", L"v"},                // empty lines
        {L"  [ A ]  \r\n\t k \v=\f v \x1A\r\n", L"A", L"k", L"v"},  // blanks trimmed
        {L"[A]\r\nk=\xA0v\x3000", L"A", L"k", L"\xA0v\x3000"},      // Unicode spaces stay
        {L"[a]\r\nK=v", L"A", L"k", L"v"},                          // any case
        {L"[\xE4pfel]\r\nk=v", L"\xC4PFEL", L"K", L"v"},            // non-ASCII, by the comparison given
        {L"[A]\r\nk=v", L" A ", L" k ", L"v"},                      // spaces around the asked names
        {L"[A]\r\nk=v", L"\tA", L"k", L""},                         // but no other blank
        {L"[A]\r\nk=a=b", L"A", L"k", L"a=b"},
        {L"[A]\r\nk=1\r\nk=2\r\n[a]\r\nk=3\r\nj=4", L"A", L"k", L"1"},  // first key, first section
        {L"[A]\r\nk=1\r\n[a]\r\nj=4", L"A", L"j", L""},             // duplicates are not merged
        {L"[A]\r\nk\r\nk=v", L"A", L"k", L""},                      // a key without "=" has no value
        {L"[A]\r\n;k=v\r\n  ; j=w", L"A", L";k", L""},              // comments
        {L"[A]\r\n;k=v\r\n  ; j=w", L"A", L"; j", L""},
        {L"[A]\r\nk=v ; not a comment", L"A", L"k", L"v ; not a comment"},
        {L"k=v\r\n[A]", L"A", L"k", L""},                           // before any section
        {L"[A] words\r\nk=v", L"A", L"k", L"v"},                    // the name ends at the first "]"
        {L"[A]]\r\nk=v", L"A", L"k", L"v"},
        {L"[A\r\nk=v", L"A", L"k", L"v"},                           // or at the end of the line
        {L"[[A]\r\nk=v", L"[A", L"k", L"v"},
        {L"[A]\r\nk=\"v\"", L"A", L"k", L"v"},                      // one pair of quotes removed
        {L"[A]\r\nk='v'", L"A", L"k", L"v"},
        {L"[A]\r\nk=\"\"v\"\"", L"A", L"k", L"\"v\""},
        {L"[A]\r\nk=\" v \"", L"A", L"k", L" v "},
        {L"[A]\r\nk=\"v'", L"A", L"k", L"\"v'"},                    // mismatched
        {L"[A]\r\nk=\"", L"A", L"k", L"\""},                        // a lone quote
        {L"[A]\r\nk=\"\"", L"A", L"k", L""},
        {L"[A]\r\nk=v\"", L"A", L"k", L"v\""},
        {L"[A]\r\nk=", L"A", L"k", L""},
        {L"[A]\r\n=v", L"A", L"", L""},                             // an empty key is never found
        {L"[A]\r\nk=a\0b"sv, L"A", L"k", L"a"},                       // a NUL ends a value
        {L"", L"A", L"k", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProfileText(c.text, &sameName).getString(c.section, c.key), c.expected)
            << testing::PrintToString(std::wstring(c.text)) << " " << testing::PrintToString(std::wstring(c.key));
    }
}

// Whether a file holds a key, which an empty value cannot tell.
TEST(ProfileText, FindStringTellsAnEmptyValueFromNone) {
    const struct {
        std::wstring_view text;
        std::optional<std::wstring> expected;
    } cases[] = {
        {L"[A]\r\nk=", L""},
        {L"[A]\r\nk=\"\"", L""},
        {L"[A]\r\nk=v", L"v"},
        {L"[A]\r\nk", std::nullopt},  // a key without "=" has no value
        {L"[A]\r\nj=v", std::nullopt},
        {L"[B]\r\nk=v", std::nullopt},
        {L"[A]\r\n[A]\r\nk=v", std::nullopt},  // only the first section counts
    };
    for (const auto& c : cases) {
        const ProfileText text(c.text, &sameName);
        EXPECT_EQ(text.findString(L"A", L"k"), c.expected) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(text.getString(L"A", L"k"), c.expected.value_or(L""));
    }
}

TEST(ProfileText, SectionNamesInFileOrderWithDuplicatesAndWithoutEmptyOnes) {
    const ProfileText text(L"k=v\r\n[A]\r\n[]\r\n[ B ]\r\n[a]\r\n[C\r\n", &sameName);
    EXPECT_EQ(text.sectionNames(), (TextList{L"A", L"B", L"a", L"C"}));
    EXPECT_TRUE(ProfileText(L"", &sameName).sectionNames().empty());
}

TEST(ProfileText, LongValuesWhole) {
    const std::wstring value(70000, L'x');
    EXPECT_EQ(ProfileText(L"[A]\r\nk=\"" + value + L"\"", &sameName).getString(L"A", L"k"), value);
}

TEST(DecodeProfileBytes, Utf16WithItsMarkAnsiOtherwise) {
    struct Case {
        std::string bytes;
        std::wstring expected;
    };
    const Case cases[] = {
        {"", L""},
        {"\xFF\xFE", L""},
        {"\xFF\xFE[\0A\0]\0"s, L"[A]"},
        {std::string("\xFF\xFE\x1F\x04\0", 5), L"\x041F"},  // an odd last byte is dropped
        {"[A]\xE9", L"[A]\xE9"},
        {"\xEF\xBB\xBF[A]", L"\xEF\xBB\xBF[A]"},            // a UTF-8 mark is ANSI text
        {"\xFE\xFF\0["s, std::wstring(L"\xFE\xFF\0[", 4)},    // so is a big-endian one
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeProfileBytes(c.bytes, &latin1), c.expected) << testing::PrintToString(c.bytes);
    }
}

}  // namespace
}  // namespace zelt
