#include "base/plain/unicode.h"
#include "jvm/command/plain/vm_option_lines.h"
#include "report/plain/report_text.h"

#include <gtest/gtest.h>

namespace zelt {
namespace {

TEST(ReportText, Utf8OfUtf16) {
    EXPECT_EQ(toUtf8(L"C:\\Java"), "C:\\Java");
    EXPECT_EQ(toUtf8(L"\u00E9\u03A9\u20AC"), "\xC3\xA9\xCE\xA9\xE2\x82\xAC");
    const wchar_t pair[] = {0xD83D, 0xDE00, 0};  // U+1F600
    EXPECT_EQ(toUtf8(pair), "\xF0\x9F\x98\x80");
    const wchar_t lone[] = {L'a', 0xD800, L'b', 0};
    EXPECT_EQ(toUtf8(lone), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(reportFileText({L"one", L""}), "\xEF\xBB\xBFone\r\n\r\n");
}

TEST(ReportText, ClassPathEntriesAreCountedPastTheLimit) {
    std::wstring classPath = L"-Djava.class.path=";
    for (int i = 1; i <= 4; ++i) classPath += L"C:\\App\\lib" + std::to_wstring(i) + L".jar;";
    const TextList lines = vmOptionLines({classPath, L"-Xmx512m"}, 2);
    const TextList expected = {
        L"VM options handed to the VM (2):",
        L"  -Djava.class.path= (class path of 4 entries, the first 2 listed)",
        L"    C:\\App\\lib1.jar",
        L"    C:\\App\\lib2.jar",
        L"  -Xmx512m",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(vmOptionLines({L"-Djava.class.path=a.jar;"})[1], L"  -Djava.class.path= (class path of 1 entry)");
}

}  // namespace
}  // namespace zelt
