#include "win/reg_key.h"

#include <gtest/gtest.h>

namespace zelt {
namespace {

constexpr wchar_t testKey[] = L"Software\\ZeltUnitTest\\RegKey";

class RegKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, testKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr),
                  ERROR_SUCCESS);
    }
    void TearDown() override {
        RegCloseKey(key_);
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\ZeltUnitTest");
    }
    void set(const wchar_t* name, DWORD type, const void* data, DWORD bytes) {
        ASSERT_EQ(RegSetValueExW(key_, name, 0, type, static_cast<const BYTE*>(data), bytes), ERROR_SUCCESS);
    }
    HKEY key_ = nullptr;
};

TEST_F(RegKeyTest, StringValuesOfEveryShape) {
    const std::wstring longValue(1000, L'x');
    const wchar_t unterminated[] = {L'C', L':', L'\\', L'J'};
    const DWORD number = 7;
    set(L"Short", REG_SZ, L"C:\\Java", 16);
    set(L"Long", REG_SZ, longValue.c_str(), static_cast<DWORD>((longValue.size() + 1) * sizeof(wchar_t)));
    set(L"Unterminated", REG_SZ, unterminated, sizeof unterminated);
    set(L"Expand", REG_EXPAND_SZ, L"%JAVA%", 14);
    set(L"Empty", REG_SZ, L"", 0);
    set(L"Number", REG_DWORD, &number, sizeof number);
    HKEY version = nullptr;
    ASSERT_EQ(RegCreateKeyExW(key_, L"1.8.0_291", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &version, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(version);

    RegKey key;
    ASSERT_TRUE(key.open(HKEY_CURRENT_USER, testKey, 0));
    EXPECT_EQ(key.readString(L"Short"), L"C:\\Java");
    EXPECT_EQ(key.readString(L"Long"), longValue);
    EXPECT_EQ(key.readString(L"Unterminated"), L"C:\\J");
    EXPECT_EQ(key.readString(L"Expand"), L"%JAVA%") << "read as stored, not expanded";
    bool expandable = false;
    EXPECT_EQ(key.readString(L"Expand", expandable), L"%JAVA%");
    EXPECT_TRUE(expandable);
    EXPECT_EQ(key.readString(L"Short", expandable), L"C:\\Java");
    EXPECT_FALSE(expandable);
    EXPECT_EQ(key.readString(L"Empty"), L"");
    EXPECT_EQ(key.readString(L"Number"), std::nullopt);
    EXPECT_EQ(key.readString(L"Missing"), std::nullopt);
    EXPECT_EQ(key.subkeyNames(), (TextList{L"1.8.0_291"}));
    EXPECT_FALSE(RegKey().open(HKEY_CURRENT_USER, L"Software\\ZeltUnitTest\\Missing", 0));
}

}  // namespace
}  // namespace zelt
