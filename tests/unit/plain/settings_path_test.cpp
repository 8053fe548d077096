#include "config/settings_path.h"

#include <gtest/gtest.h>

namespace zelt {
namespace {

TEST(SettingsPath, LastDotOfTheWholePath) {
    const struct {
        const wchar_t* executable;
        const wchar_t* expected;  // nullptr: no settings file
    } cases[] = {
        {L"C:\\App\\run.exe", L"C:\\App\\run.ini"},
        {L"C:\\my.app\\run", L"C:\\my.ini"},
        {L"C:\\App\\my.tool.exe", L"C:\\App\\my.tool.ini"},
        {L"C:\\App\\run.", L"C:\\App\\run.ini"},
        {L"C:\\App\\run", nullptr},
    };
    for (const auto& c : cases) {
        std::wstring path = L"unchanged";
        EXPECT_EQ(settingsPathBeside(c.executable, path), c.expected != nullptr) << c.executable;
        EXPECT_EQ(path, c.expected ? c.expected : L"unchanged") << c.executable;
    }
}

}  // namespace
}  // namespace zelt
