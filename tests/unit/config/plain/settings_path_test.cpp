#include "config/plain/settings_path.h"

#include <gtest/gtest.h>

#include <string>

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

TEST(PairSettingsFilePath, ReplacesWhatFollowsTheLastDotByIni) {
    struct Case {
        std::wstring pairProduct;
        bool ok;
        std::wstring path;
    };
    const std::wstring untouched = L"untouched";
    const Case cases[] = {
        {L"D:\\Bin\\tool64.exe", true, L"D:\\Bin\\tool64.ini"},
        {L"tool.", true, L"tool.ini"},
        {L"D:\\Bin\\tool.x64.exe", true, L"D:\\Bin\\tool.x64.ini"},
        // The last dot is taken wherever it is, also in a folder name.
        {L"D:\\a.b\\tool", true, L"D:\\a.ini"},
        {L"D:\\Bin\\tool", false, untouched},
        {L"", false, untouched},
    };
    for (const Case& c : cases) {
        std::wstring path = untouched;
        EXPECT_EQ(pairSettingsFilePath(c.pairProduct, path), c.ok) << c.pairProduct;
        EXPECT_EQ(path, c.path) << c.pairProduct;
    }
}

}  // namespace
}  // namespace zelt
