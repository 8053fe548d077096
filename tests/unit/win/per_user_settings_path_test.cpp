#include "config/per_user_settings_path.h"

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
class PerUserSettingsPathTest : public ::testing::Test {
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

TEST_F(PerUserSettingsPathTest, CreatesTheTwoFoldersOnlyWhenAsked) {
    const std::wstring expected = appData_ + L"\\Viewer Pro\\{1234}\\viewer.ini";
    EXPECT_EQ(perUserSettingsPath(L"Viewer: Pro", L"{1234}", L"C:\\Apps\\Tool\\viewer.exe", false), expected);
    EXPECT_FALSE(fs::exists(appData_ + L"\\Viewer Pro"));

    EXPECT_EQ(perUserSettingsPath(L"Viewer: Pro", L"{1234}", L"C:\\Apps\\Tool\\viewer.exe", true), expected);
    EXPECT_TRUE(fs::is_directory(appData_ + L"\\Viewer Pro\\{1234}"));
    EXPECT_FALSE(fs::exists(expected));

    // Asking again with the folders in place changes nothing.
    EXPECT_EQ(perUserSettingsPath(L"Viewer: Pro", L"{1234}", L"viewer.exe", true), expected);
}

TEST_F(PerUserSettingsPathTest, UsesALongAppDataWhole) {
    const std::wstring longAppData = appData_ + L"\\" + std::wstring(300, L'r');
    SetEnvironmentVariableW(L"APPDATA", longAppData.c_str());
    EXPECT_EQ(perUserSettingsPath(L"P", L"C", L"tool.exe", false), longAppData + L"\\P\\C\\tool.ini");
}

// A setting that climbs or names a second level stays one level below
// APPDATA, and so do the folders made for it.
TEST_F(PerUserSettingsPathTest, SettingsThatClimbStayInsideAppData) {
    const std::wstring outside = fs::path(appData_).parent_path().wstring() + L"\\x";
    EXPECT_EQ(perUserSettingsPath(L"..", L"..\\..\\x", L"tool.exe", true), appData_ + L"\\_\\....x\\tool.ini");
    EXPECT_TRUE(fs::is_directory(appData_ + L"\\_\\....x"));
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_EQ(perUserSettingsPath(L"P", L"C", L"D:\\Bin/../../../../x.exe", true), appData_ + L"\\P\\C\\x.ini");
}

// Without APPDATA (or with it empty) the shell names the roaming folder.
TEST_F(PerUserSettingsPathTest, WithoutAppDataTheShellNamesTheRoamingFolder) {
    PWSTR known = nullptr;
    ASSERT_EQ(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &known), S_OK);
    const std::wstring roaming = known;
    CoTaskMemFree(known);
    ASSERT_FALSE(roaming.empty());
    for (const wchar_t* value : {static_cast<const wchar_t*>(nullptr), L""}) {
        SetEnvironmentVariableW(L"APPDATA", value);
        EXPECT_EQ(roamingApplicationData(), roaming);
        EXPECT_EQ(perUserSettingsPath(L"P", L"C", L"tool.exe", false), roaming + L"\\P\\C\\tool.ini");
    }
}

}  // namespace
}  // namespace zelt
