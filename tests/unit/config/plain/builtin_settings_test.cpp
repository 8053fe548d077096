#include "config/plain/builtin_settings.h"

#include <gtest/gtest.h>

namespace zelt {
namespace {

TEST(BuiltInSettings, FirstSectionAndFirstEntryWin) {
    BuiltInSettings settings(L"[A]\r\nk = v\r\n[A]\r\nk=w\r\n");
    EXPECT_EQ(settings.getString(L"A", L"k"), L"v");
    EXPECT_EQ(settings.sectionNames(), (TextList{L"A", L"A"}));
}

std::string utf16Le(std::string_view ascii) {
    std::string bytes = "\xFF\xFE";
    for (char c : ascii) bytes += {c, '\0'};
    return bytes;
}

// Lines end at CR LF, LF or CR, as in the file beside the exe: settings
// saved on Linux or macOS (or by an old Mac editor) read as on Windows, in
// either encoding.
TEST(BuiltInSettings, LinesEndAtCrLfLfOrCr) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"LF", "[Java Runtime Environment]\nMain Class=app.Main\nMaximum Version=any\n[Application]\n\nCmd=-v\n"},
        {"CR", "[Java Runtime Environment]\rMain Class=app.Main\rMaximum Version=any\r[Application]\r\rCmd=-v"},
        {"mixed", "[Java Runtime Environment]\r\nMain Class=app.Main\nMaximum Version=any\r[Application]\n\r\r\nCmd=-v\r\n"},
    };
    for (const auto& c : cases) {
        const std::pair<const char*, std::string> encodings[] = {
            {"UTF-8", c.text}, {"UTF-8 with its mark", "\xEF\xBB\xBF" + c.text}, {"UTF-16 LE", utf16Le(c.text)}};
        for (const auto& [encoding, bytes] : encodings) {
            const BuiltInSettings settings(decodeSettingsText(bytes));
            const std::string name = std::string(c.name) + " in " + encoding;
            EXPECT_EQ(settings.sectionNames(), (TextList{L"Java Runtime Environment", L"Application"})) << name;
            EXPECT_EQ(settings.find(L"Java Runtime Environment", L"Main Class"), L"app.Main") << name;
            EXPECT_EQ(settings.find(L"Java Runtime Environment", L"Maximum Version"), L"any") << name;
            EXPECT_EQ(settings.find(L"Application", L"Cmd"), L"-v") << name;
        }
    }
}

TEST(BuiltInSettings, SyntaxCases) {
    struct Case {
        const wchar_t* text;
        const wchar_t* section;
        const wchar_t* key;
        const wchar_t* expected;  // nullptr: not found
    };
    const Case cases[] = {
        {L"\xFEFF[A]\r\nk=v", L"A", L"k", L"v"},          // byte-order mark
        {L"[ A ]\r\nk=v", L"A", L"k", nullptr},           // blanks stay in the name
        {L"[ A ]\r\nk=v", L" A ", L"k", L"v"},
        {L"  [A]  \r\n\tk\t=\t v \r\n", L"A", L"k", L"v"},  // trimmed around
        {L"[A]\r\nK=v", L"A", L"k", nullptr},              // case-sensitive keys
        {L"[a]\r\nk=v", L"A", L"k", nullptr},              // and sections
        {L"k=v\r\n[A]", L"A", L"k", nullptr},              // before any section
        {L"[A]\r\n; k=v", L"A", L"; k", L"v"},             // comments are keys
        {L"[A]\r\nk=a=b", L"A", L"k", L"a=b"},             // first "=" splits
        {L"[A]\r\nk=", L"A", L"k", L""},                   // present but empty
        {L"[A\r\nk=v", L"A", L"k", nullptr},               // no closing bracket
        {L"[A]\r\n[B\r\nk=v", L"A", L"k", L"v"},           // not a header: ignored
        {L"[A]\r\n\r\n\r\nk=v\r\n\r\n", L"A", L"k", L"v"},  // empty lines
        {L"[]\r\nk=v", L"", L"k", L"v"},
    };
    for (const auto& c : cases) {
        const auto found = BuiltInSettings(c.text).find(c.section, c.key);
        if (c.expected == nullptr) {
            EXPECT_FALSE(found.has_value()) << "text: " << c.text;
        } else {
            ASSERT_TRUE(found.has_value()) << "text: " << c.text;
            EXPECT_EQ(*found, c.expected) << "text: " << c.text;
        }
    }
}

TEST(BuiltInSettings, LoadTextReplacesAndWriteAppends) {
    BuiltInSettings settings(L"[A]\r\nk=v");
    settings.writeString(L"B", L"x", L"1");
    settings.writeString(L"A", L"k", L"2");
    EXPECT_EQ(settings.getString(L"B", L"x"), L"1");
    EXPECT_EQ(settings.getString(L"A", L"k"), L"v");
    settings.loadText(L"");
    EXPECT_TRUE(settings.sections().empty());
}

// The entry goes where the launcher will read it first, and nothing else moves.
TEST(BuiltInSettings, ALeadingEntryIsTheOneRead) {
    struct Case {
        const wchar_t* text;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"", L"[A]\r\nk=yes\r\n"},
        {L"[B]\r\nx=1\r\n", L"[B]\r\nx=1\r\n[A]\r\nk=yes\r\n"},
        {L"[B]\r\nx=1", L"[B]\r\nx=1\r\n[A]\r\nk=yes\r\n"},
        {L"[A]\r\nk=no\r\n", L"[A]\r\nk=yes\r\nk=no\r\n"},
        // The first section of the name is the one read; a header without
        // its CR LF is still one.
        {L"[B]\r\n[A]\r\nx=1\r\n[A]\r\n", L"[B]\r\n[A]\r\nk=yes\r\nx=1\r\n[A]\r\n"},
        {L"[B]\r\n  [A] \t", L"[B]\r\n  [A] \t\r\nk=yes\r\n"},
        {L"\xFEFF[A]\r\nx=1", L"\xFEFF[A]\r\nk=yes\r\nx=1"},
        // Names are matched letter for letter; a line feed or a carriage
        // return alone ends a line too.
        {L"[a]\r\n", L"[a]\r\n[A]\r\nk=yes\r\n"},
        {L"[B]\nx=1\n[A]\nx=2\n", L"[B]\nx=1\n[A]\nk=yes\r\nx=2\n"},
        {L"[B]\rx=1\r[A]\r\nx=2", L"[B]\rx=1\r[A]\r\nk=yes\r\nx=2"},
        {L"[B]\rx=1", L"[B]\rx=1\r\n[A]\r\nk=yes\r\n"},
        {L"[B]\n", L"[B]\n[A]\r\nk=yes\r\n"},
    };
    for (const auto& c : cases) {
        const std::wstring written = withLeadingEntry(c.text, L"A", L"k", L"yes");
        EXPECT_EQ(written, c.expected) << "text: " << c.text;
        EXPECT_EQ(BuiltInSettings(written).find(L"A", L"k"), L"yes") << "text: " << c.text;
    }
}

TEST(SettingsTextDecoding, Utf8AndUtf16) {
    EXPECT_EQ(decodeSettingsText("[A]\r\nk=v"), L"[A]\r\nk=v");
    EXPECT_EQ(decodeSettingsText("\xEF\xBB\xBFk=\xD0\x96"), std::wstring(L"k=") + wchar_t(0x416));
    EXPECT_EQ(decodeSettingsText(std::string("\xFF\xFEk\0=\0\x16\x04", 8)), std::wstring(L"k=") + wchar_t(0x416));
    // An odd byte count drops the last byte; bad UTF-8 becomes U+FFFD.
    EXPECT_EQ(decodeSettingsText(std::string("\xFF\xFEk\0=", 5)), L"k");
    EXPECT_EQ(decodeSettingsText("a\xC3"), std::wstring(L"a") + wchar_t(0xFFFD));
    EXPECT_EQ(decodeSettingsText("\xF0\x9F\x98\x80"), (std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}));
    EXPECT_EQ(decodeSettingsText("\xC0\xAF"), (std::wstring{wchar_t(0xFFFD), wchar_t(0xFFFD)}));
}

}  // namespace
}  // namespace zelt
