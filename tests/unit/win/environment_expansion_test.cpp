#include "win/environment.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace zelt {
namespace {

std::wstring variable(const wchar_t* name) {
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    std::wstring value(size, L'\0');
    value.resize(GetEnvironmentVariableW(name, value.data(), size));
    return value;
}

class EnvironmentExpansion : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SetEnvironmentVariableW(L"ZELT_TEST_VALUE", L"a%b")); }
    void TearDown() override {
        SetEnvironmentVariableW(L"ZELT_TEST_VALUE", nullptr);
        SetEnvironmentVariableW(L"ZELT_TEST_LONG", nullptr);
    }
};

TEST_F(EnvironmentExpansion, FollowsTheWindowsRules) {
    const std::wstring temp = variable(L"TEMP");
    ASSERT_FALSE(temp.empty());
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"%TEMP%\\app.log", temp + L"\\app.log"},
        {L"%temp%\\app.log", temp + L"\\app.log"},
        {L"%Temp%%TEMP%", temp + temp},
        {L"%NO_SUCH_VARIABLE%\\x", L"%NO_SUCH_VARIABLE%\\x"},
        {L"50%", L"50%"},
        {L"%", L"%"},
        {L"%%", L"%%"},
        {L"C:\\plain", L"C:\\plain"},
        {L"", L""},
        // The value is inserted as it is; its percent sign starts nothing new.
        {L"<%ZELT_TEST_VALUE%>%TEMP%", L"<a%b>" + temp},
    };
    for (const auto& [text, expanded] : cases) {
        std::wstring inPlace = text;
        expandEnvironment(inPlace);
        EXPECT_EQ(inPlace, expanded) << text;
        EXPECT_EQ(expandedEnvironment(text), expanded) << text;
    }
}

TEST_F(EnvironmentExpansion, AnUnsetVariableStaysAsWritten) {
    SetEnvironmentVariableW(L"ZELT_TEST_VALUE", nullptr);
    EXPECT_EQ(expandedEnvironment(L"%ZELT_TEST_VALUE%"), L"%ZELT_TEST_VALUE%");
}

TEST_F(EnvironmentExpansion, LongValuesAndLongTextsAreExpandedWhole) {
    // A variable holds at most 32767 characters; the texts around it may be
    // far longer than the 32K of the Windows call: a class path of a few
    // thousand jars must not be cut.
    const std::wstring value(32000, L'v');
    ASSERT_TRUE(SetEnvironmentVariableW(L"ZELT_TEST_LONG", value.c_str()));
    std::wstring text = L"<%ZELT_TEST_LONG%><%ZELT_TEST_LONG%>";
    expandEnvironment(text);
    EXPECT_TRUE(text == L"<" + value + L"><" + value + L">") << text.size() << " characters";

    std::wstring classPath;
    for (int i = 0; i < 3000; ++i) classPath += L"C:\\App\\lib\\library-" + std::to_wstring(i) + L".jar;";
    text = classPath + L"%ZELT_TEST_VALUE%";
    expandEnvironment(text);
    EXPECT_TRUE(text == classPath + L"a%b") << text.size() << " characters";
}

}  // namespace
}  // namespace zelt
