#include "config/per_user_folders.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace zelt {
namespace {

namespace fs = std::filesystem;

// Points APPDATA at a fresh folder for one test and puts it back afterwards.
class PerUserFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH + 1];
        GetTempPathW(MAX_PATH + 1, temp);
        appData_ = std::wstring(temp) + L"zelt-appdata-" + std::to_wstring(GetCurrentProcessId());
        fs::create_directories(appData_);
        const DWORD size = GetEnvironmentVariableW(L"APPDATA", nullptr, 0);
        savedAppData_.resize(size);
        savedAppData_.resize(GetEnvironmentVariableW(L"APPDATA", savedAppData_.data(), size));
        hadAppData_ = size != 0;
        SetEnvironmentVariableW(L"APPDATA", appData_.c_str());
    }
    void TearDown() override {
        SetEnvironmentVariableW(L"APPDATA", hadAppData_ ? savedAppData_.c_str() : nullptr);
        std::error_code ignored;
        fs::remove_all(fs::path(L"\\\\?\\" + appData_), ignored);
    }

    std::wstring appData_;
    std::wstring savedAppData_;
    bool hadAppData_ = false;
};

TEST_F(PerUserFoldersTest, CreatesTheTwoFoldersOnlyWhenAsked) {
    const std::wstring expected = appData_ + L"\\Viewer Pro\\{1234}\\viewer.ini";
    const PerUserSettingsPath path = perUserSettingsPath(L"Viewer: Pro", L"{1234}", L"C:\\Apps\\Tool\\viewer.exe");
    EXPECT_EQ(path.file, expected);
    EXPECT_FALSE(fs::exists(appData_ + L"\\Viewer Pro"));

    createPerUserFolders(path);
    EXPECT_TRUE(fs::is_directory(appData_ + L"\\Viewer Pro\\{1234}"));
    EXPECT_FALSE(fs::exists(expected));

    // Asking again with the folders in place changes nothing.
    const PerUserSettingsPath again = perUserSettingsPath(L"Viewer: Pro", L"{1234}", L"viewer.exe");
    createPerUserFolders(again);
    EXPECT_EQ(again.file, expected);
}

TEST_F(PerUserFoldersTest, UsesALongAppDataWhole) {
    const std::wstring longAppData = appData_ + L"\\" + std::wstring(300, L'r');
    SetEnvironmentVariableW(L"APPDATA", longAppData.c_str());
    EXPECT_EQ(perUserSettingsPath(L"P", L"C", L"tool.exe").file, longAppData + L"\\P\\C\\tool.ini");
}

// A setting that climbs or names a second level stays one level below
// APPDATA, and so do the folders made for it.
TEST_F(PerUserFoldersTest, SettingsThatClimbStayInsideAppData) {
    const std::wstring outside = fs::path(appData_).parent_path().wstring() + L"\\x";
    const PerUserSettingsPath climbing = perUserSettingsPath(L"..", L"..\\..\\x", L"tool.exe");
    createPerUserFolders(climbing);
    EXPECT_EQ(climbing.file, appData_ + L"\\_\\....x\\tool.ini");
    EXPECT_TRUE(fs::is_directory(appData_ + L"\\_\\....x"));
    EXPECT_FALSE(fs::exists(outside));
    const PerUserSettingsPath source = perUserSettingsPath(L"P", L"C", L"D:\\Bin/../../../../x.exe");
    createPerUserFolders(source);
    EXPECT_EQ(source.file, appData_ + L"\\P\\C\\x.ini");
}

// Without APPDATA (or with it empty) the shell names the roaming folder.
TEST_F(PerUserFoldersTest, WithoutAppDataTheShellNamesTheRoamingFolder) {
    PWSTR known = nullptr;
    ASSERT_EQ(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &known), S_OK);
    const std::wstring roaming = known;
    CoTaskMemFree(known);
    ASSERT_FALSE(roaming.empty());
    for (const wchar_t* value : {static_cast<const wchar_t*>(nullptr), L""}) {
        SetEnvironmentVariableW(L"APPDATA", value);
        EXPECT_EQ(roamingApplicationData(), roaming);
        EXPECT_EQ(perUserSettingsPath(L"P", L"C", L"tool.exe").file, roaming + L"\\P\\C\\tool.ini");
    }
}

}  // namespace
}  // namespace zelt
