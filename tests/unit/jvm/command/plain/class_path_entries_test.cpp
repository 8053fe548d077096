// Where the launcher looks for each class-path entry: beside the executable,
// searched for, or taken as written.
#include <gtest/gtest.h>

#include "jvm/command/plain/class_path_entries.h"

namespace zelt {
namespace {

TEST(ClassPathEntries, RelativeAndWildcardEntriesAreSearchedForBesideTheExecutable) {
    const struct {
        const wchar_t* value;
        std::vector<ClassPathEntry> expected;
    } cases[] = {
        {L"lib\\*.jar", {{L"C:\\App\\lib\\*.jar", true}}},
        {L"app.jar;;lib/./b.jar;", {{L"C:\\App\\app.jar", true}, {L"C:\\App\\lib\\b.jar", true}}},
        {L"..\\shared\\*.jar", {{L"C:\\shared\\*.jar", true}}},
        {L"D:\\libs\\x.jar;\\\\server\\share\\y.jar", {{L"D:\\libs\\x.jar", false}, {L"\\\\server\\share\\y.jar", false}}},
        {L"D:\\libs\\*.jar", {{L"D:\\libs\\*.jar", true}}},
        // Expanded before it is placed: an absolute value is taken as written.
        {L"%HOME%\\conf;%NONE%", {{L"D:\\Users\\me\\conf", false}}},
        {L"", {}},
    };
    const EntryExpansion expand = [](std::wstring& entry) {
        if (entry.starts_with(L"%HOME%")) entry.replace(0, 6, L"D:\\Users\\me");
        if (entry == L"%NONE%") entry.clear();
    };
    for (const auto& c : cases) {
        const std::vector<ClassPathEntry> entries = classPathEntries(c.value, expand, L"C:\\App");
        ASSERT_EQ(entries.size(), c.expected.size()) << c.value;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].path, c.expected[i].path) << c.value;
            EXPECT_EQ(entries[i].searched, c.expected[i].searched) << c.value;
        }
    }
}

}  // namespace
}  // namespace zelt
