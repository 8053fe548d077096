#include "config/plain/java_version.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace zelt {
namespace {

using Parts = std::array<std::int32_t, 4>;

constexpr std::int32_t high = 65535;

JavaVersion version(Parts parts) {
    JavaVersion v;
    v.parts = parts;
    return v;
}

struct ParseCase {
    std::wstring text;
    std::int32_t fill;
    bool ok;
    Parts parts;
};

TEST(JavaVersionParse, ReadsUpToFourNumbersAndFillsTheRest) {
    const ParseCase cases[] = {
        {L"1.8.0_291", 0, true, {1, 8, 0, 291}},
        {L"11.0.2", 0, true, {11, 0, 2, 0}},
        {L"11.0.2", high, true, {11, 0, 2, high}},
        {L"jdk-17", 0, true, {17, 0, 0, 0}},
        {L"1.8.0_291-b10", 0, true, {1, 8, 0, 291}},
        {L"1.8", high, true, {1, 8, high, high}},
        {L"1.8", 7, true, {1, 8, 7, 7}},
        {L"  1 . 8 ", 0, true, {1, 8, 0, 0}},
        {L"007.010", 0, true, {7, 10, 0, 0}},
        {L"2147483647", 0, true, {2147483647, 0, 0, 0}},
        // A fifth number is never read, so not even its size matters.
        {L"1.2.3.4.99999999999", 0, true, {1, 2, 3, 4}},
        // Only ASCII digits count: Arabic-Indic eight and fullwidth nine separate.
        {L"1.\u0668.2", 0, true, {1, 2, 0, 0}},
        {L"\uFF19", 0, false, {0, 0, 0, 0}},
        {L"abc", 0, false, {0, 0, 0, 0}},
        {L"", high, false, {0, 0, 0, 0}},
        {L"._-.", high, false, {0, 0, 0, 0}},
        {L"99999999999", 0, false, {0, 0, 0, 0}},
        {L"2147483648", high, false, {0, 0, 0, 0}},
        // An overflow in a later part drops the parts read before it too.
        {L"1.8.2147483648", high, false, {0, 0, 0, 0}},
        {std::wstring(10000, L'9'), 0, false, {0, 0, 0, 0}},
    };
    for (const ParseCase& c : cases) {
        JavaVersion v = version({5, 5, 5, 5});
        EXPECT_EQ(v.parse(c.text, c.fill), c.ok) << c.text.size() << " chars, fill " << c.fill;
        EXPECT_EQ(v.parts, c.parts) << c.text.size() << " chars, fill " << c.fill;
    }
}

TEST(JavaVersionCompare, OrdersPartByPartAsSignedNumbers) {
    struct Case {
        Parts a, b;
        int sign;
    };
    const Case cases[] = {
        {{1, 8, 0, 291}, {1, 8, 0, 291}, 0},
        {{1, 8, 0, 291}, {1, 8, 0, 292}, -1},
        {{11, 0, 0, 0}, {9, 65535, 65535, 65535}, 1},
        {{1, 8, 0, 0}, {1, 10, 0, 0}, -1},
        {{-1, 0, 0, 0}, {0, 0, 0, 0}, -1},
        {{2147483647, 0, 0, 0}, {-2147483647, 0, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        const int result = compare(version(c.a), version(c.b));
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << version(c.a).toString() << " vs " << version(c.b).toString();
        const int reverse = compare(version(c.b), version(c.a));
        EXPECT_EQ((reverse > 0) - (reverse < 0), -c.sign);
    }
}

TEST(JavaVersionToString, LeavesOffTrailingAbsentParts) {
    struct Case {
        Parts parts;
        std::wstring text;
    };
    const Case cases[] = {
        {{1, 8, 0, 291}, L"1.8.0.291"},
        {{11, 0, 2, high}, L"11.0.2"},
        {{1, 6, 0, 0}, L"1.6"},
        {{1, 0, 0, 0}, L"1.0"},
        {{9, high, high, high}, L"9.65535"},
        {{1, high, high, high}, L"1.65535"},
        {{0, 0, 0, 0}, L"0.0.0.0"},
        {{high, high, high, high}, L"0.0.0.0"},
        {{high, 0, 0, 0}, L"0.0.0.0"},
        {{0, 0, 0, 5}, L"0.0.0.5"},
        {{1, high, 0, 7}, L"1.65535.0.7"},
        {{2147483647, 0, 0, 0}, L"2147483647.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(version(c.parts).toString(), c.text);
}

TEST(JavaVersionBounds, AnyIsExactAndEverythingElseIsParsed) {
    struct Case {
        std::wstring text;
        Parts minimum, maximum;
    };
    const Case cases[] = {
        {L"any", {0, 0, 0, 0}, {high, high, high, high}},
        {L"Any", {0, 0, 0, 0}, {0, 0, 0, 0}},
        {L"any ", {0, 0, 0, 0}, {0, 0, 0, 0}},
        {L"", {0, 0, 0, 0}, {0, 0, 0, 0}},
        {L"1.8", {1, 8, 0, 0}, {1, 8, high, high}},
        {L"0", {0, 0, 0, 0}, {0, high, high, high}},
        {L"99999999999", {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(minimumFromSetting(c.text).parts, c.minimum) << c.text;
        EXPECT_EQ(maximumFromSetting(c.text).parts, c.maximum) << c.text;
    }
}

JavaVersionRange range(std::wstring_view minimum, std::wstring_view maximum) {
    JavaVersionRange r;
    r.minimum = minimumFromSetting(minimum);
    r.maximum = maximumFromSetting(maximum);
    return r;
}

TEST(JavaVersionRangeAdmits, IncludesBothBounds) {
    struct Case {
        std::wstring minimum, maximum;
        Parts candidate;
        bool admitted;
    };
    const Case cases[] = {
        {L"any", L"any", {1, 8, 0, 291}, true},
        {L"any", L"any", {0, 0, 0, 0}, true},
        {L"any", L"1.8", {1, 8, 0, 291}, true},
        {L"any", L"1.8", {1, 9, 0, 0}, false},
        {L"any", L"1.8", {9, 0, 0, 0}, false},
        {L"1.8", L"any", {1, 7, 0, 80}, false},
        {L"1.8", L"any", {1, 8, 0, 0}, true},
        {L"1.8.0_291", L"1.8.0_291", {1, 8, 0, 291}, true},
        {L"1.8.0_291", L"1.8.0_291", {1, 8, 0, 292}, false},
        {L"1.8.0_291", L"1.8.0_291", {1, 8, 0, 290}, false},
        // An absent maximum admits nothing above 0.0.0.0.
        {L"", L"", {0, 0, 0, 0}, true},
        {L"", L"", {1, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(range(c.minimum, c.maximum).admits(version(c.candidate)), c.admitted)
            << c.minimum << " .. " << c.maximum << " with " << version(c.candidate).toString();
    }
}

TEST(JavaVersionRangeMatchesPreferred, TrailingZerosAreWildcards) {
    struct Case {
        std::wstring entry;
        Parts candidate;
        bool matches;
    };
    const Case cases[] = {
        {L"1.8", {1, 8, 0, 291}, true},
        {L"1.8", {1, 8, 5, 0}, true},
        {L"1.8", {1, 9, 0, 0}, false},
        {L"1.8", {11, 0, 2, 0}, false},
        {L"11", {11, 0, 2, 0}, true},
        {L"11", {1, 1, 0, 0}, false},
        {L"1.8.0_291", {1, 8, 0, 291}, true},
        {L"1.8.0_291", {1, 8, 0, 292}, false},
        {L"1.8.0", {1, 8, 7, 1}, true},
        // Only trailing zeros are wildcards, a zero in the middle is not.
        {L"1.0.2", {1, 0, 2, 9}, true},
        {L"1.0.2", {1, 1, 2, 0}, false},
        {L"0", {17, 0, 1, 0}, true},
        {L"", {17, 0, 1, 0}, true},
        {L"none", {17, 0, 1, 0}, true},
        {L"99999999999", {17, 0, 1, 0}, true},
    };
    const JavaVersionRange r = range(L"any", L"any");
    for (const Case& c : cases) {
        EXPECT_EQ(r.matchesPreferred(c.entry, version(c.candidate)), c.matches)
            << c.entry << " with " << version(c.candidate).toString();
    }
}

std::wstring englishText(unsigned number) {
    switch (number) {
    case 217: return L"latest version";
    case 218: return L"maximum version %s";
    case 219: return L"minimum version %s";
    case 220: return L"version %s is required";
    case 221: return L"version between %s and %s";
    default: return L"text " + std::to_wstring(number);
    }
}

TEST(JavaVersionRangeDescribe, PicksTheTextBySetAndUnsetBounds) {
    struct Case {
        std::wstring minimum, maximum, phrase;
    };
    const Case cases[] = {
        {L"any", L"any", L"latest version"},
        {L"0", L"any", L"latest version"},
        {L"", L"", L"latest version"},
        {L"any", L"1", L"maximum version 1.65535"},
        {L"any", L"1.8", L"maximum version 1.8"},
        {L"1.8", L"any", L"minimum version 1.8"},
        {L"1.6.0_10", L"", L"minimum version 1.6.0.10"},
        {L"1.8.0_291", L"1.8.0_291", L"version 1.8.0.291 is required"},
        {L"1.8", L"1.8", L"version between 1.8 and 1.8"},
        {L"1.6", L"11", L"version between 1.6 and 11.65535"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(range(c.minimum, c.maximum).describe(englishText), c.phrase) << c.minimum << " .. " << c.maximum;
    }
}

TEST(JavaVersionRangeDescribe, InsertsVersionsIntoTheTextsItIsGiven) {
    // Another language may put the arguments elsewhere in the sentence.
    const auto otherTexts = [](unsigned number) {
        return number == 221 ? std::wstring(L"[%s|%s]") : L"#" + std::to_wstring(number) + L" %s!";
    };
    EXPECT_EQ(range(L"1.6", L"11").describe(otherTexts), L"[1.6|11.65535]");
    EXPECT_EQ(range(L"11", L"11.0.0.0").describe(otherTexts), L"#220 11.0!");
    EXPECT_EQ(range(L"11", L"").describe(otherTexts), L"#219 11.0!");
}

TEST(SplitPreferredVersions, KeepsInnerEmptyEntriesButNoTrailingOne) {
    struct Case {
        std::wstring text;
        TextList entries;
    };
    const Case cases[] = {
        {L"", {}},
        {L"1.8", {L"1.8"}},
        {L";11", {L"", L"11"}},
        {L"1.8;", {L"1.8"}},
        {L"1.8;;11", {L"1.8", L"", L"11"}},
        {L"9; 1.8", {L"9", L" 1.8"}},
    };
    for (const Case& c : cases) EXPECT_EQ(splitPreferredVersions(c.text), c.entries) << c.text;
}

}  // namespace
}  // namespace zelt
