#include "base/plain/path.h"
#include "base/plain/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace zelt {
namespace {

TEST(PathText, FoldersCutsAndAbsoluteness) {
    const struct {
        const wchar_t* path;
        const wchar_t* folder;  // folderOf
        const wchar_t* cut;     // cutAtLastBackslash
        bool absolute;
    } cases[] = {
        {L"C:\\App\\run.exe", L"C:\\App\\", L"C:\\App", true},
        {L"C:\\", L"C:\\", L"C:", true},
        {L"\\\\srv\\share\\a.jar", L"\\\\srv\\share\\", L"\\\\srv\\share", true},
        {L"\\jre", L"\\", L"", false},  // one backslash is relative
        {L"run.exe", L"", L"run.exe", false},
        {L"C", L"", L"C", false},
        {L"", L"", L"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(folderOf(c.path), c.folder) << c.path;
        EXPECT_EQ(cutAtLastBackslash(c.path), c.cut) << c.path;
        EXPECT_EQ(isAbsolutePath(c.path), c.absolute) << c.path;
    }
    EXPECT_EQ(withTrailingBackslash(L"C:\\Java"), L"C:\\Java\\");
    EXPECT_EQ(withTrailingBackslash(L"D:\\"), L"D:\\");
    EXPECT_EQ(replacedAll(L"com.example.Main", L'.', L'/'), L"com/example/Main");
}

TEST(Text, ParseInt32TakesWholeDecimalNumbersOfTheSignedRange) {
    const struct {
        const wchar_t* text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {L"7", 7},
        {L"0", 0},
        {L"-1", -1},
        {L"007", 7},
        {L"2147483647", 2147483647},
        {L"-2147483648", INT32_MIN},
        {L"2147483648", std::nullopt},
        {L"-2147483649", std::nullopt},
        {L"99999999999999999999", std::nullopt},
        {L"", std::nullopt},
        {L"-", std::nullopt},
        {L"+7", std::nullopt},
        {L" 7", std::nullopt},
        {L"7 ", std::nullopt},
        {L"0x10", std::nullopt},
        {L"1.5", std::nullopt},
        {L"\x0667", std::nullopt},  // an Arabic-Indic digit is no digit here
    };
    for (const auto& c : cases) EXPECT_EQ(parseInt32(c.text), c.value) << c.text;
}

TEST(PathText, DotSegmentsResolveAsWindowsResolvesThem) {
    const struct {
        const wchar_t* path;
        const wchar_t* resolved;
    } cases[] = {
        {L"C:\\App\\.", L"C:\\App"},
        {L"C:\\App\\.\\", L"C:\\App"},
        {L"C:\\App\\sub\\..", L"C:\\App"},
        {L"C:\\App\\..\\lib\\x.jar", L"C:\\lib\\x.jar"},
        {L"C:\\App\\lib/./x.jar", L"C:\\App\\lib\\x.jar"},
        {L"C:\\App\\lib\\*.jar", L"C:\\App\\lib\\*.jar"},
        {L"C:\\App\\..\\..\\..\\x", L"C:\\x"},
        {L"C:\\App\\..", L"C:\\"},
        {L"\\\\srv\\share\\..\\..\\a.jar", L"\\\\srv\\share\\a.jar"},
        {L"C:\\App\\..x\\.y", L"C:\\App\\..x\\.y"},  // only whole components are dots
    };
    for (const auto& c : cases) EXPECT_EQ(resolveDotSegments(c.path), c.resolved) << c.path;
}

TEST(WideSpace, WindowsClassificationWhateverTheLocale) {
    EXPECT_EQ(trimWideSpace(L"\t\x3000 a b\x00A0\r\n"), L"a b");
    EXPECT_EQ(trimWideSpace(L"\xFEFF" L"a"), L"\xFEFF" L"a") << "a byte-order mark is no space";
    EXPECT_TRUE(equalsIgnoringCase(L"YeS", L"yes"));
    EXPECT_FALSE(equalsIgnoringCase(L"ye", L"yes"));
}

}  // namespace
}  // namespace zelt
