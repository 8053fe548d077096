#include "core/text.h"

#include <gtest/gtest.h>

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

TEST(WideSpace, WindowsClassificationWhateverTheLocale) {
    EXPECT_EQ(trimWideSpace(L"\t\x3000 a b\x00A0\r\n"), L"a b");
    EXPECT_EQ(trimWideSpace(L"\xFEFF" L"a"), L"\xFEFF" L"a") << "a byte-order mark is no space";
    EXPECT_TRUE(equalsIgnoringCase(L"YeS", L"yes"));
    EXPECT_FALSE(equalsIgnoringCase(L"ye", L"yes"));
}

}  // namespace
}  // namespace zelt
