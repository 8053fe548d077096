#include "config/environment_expansion.h"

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

TEST_F(EnvironmentExpansion, ALongValueIsExpandedWhole) {
    const std::wstring value(30000, L'v');
    ASSERT_TRUE(SetEnvironmentVariableW(L"ZELT_TEST_LONG", value.c_str()));
    std::wstring text = L"<%ZELT_TEST_LONG%>";
    expandEnvironment(text);
    EXPECT_EQ(text, L"<" + value + L">");
}

TEST_F(EnvironmentExpansion, AValueBeyondTheWindowsLimitDoesNoHarm) {
    // Windows expands at most 32K characters: beyond that the expansion
    // fails (the text stays) or is cut at the limit; it never runs past it.
    const std::wstring value(70000, L'v');
    ASSERT_TRUE(SetEnvironmentVariableW(L"ZELT_TEST_LONG", value.c_str()));
    const std::wstring original = L"<%ZELT_TEST_LONG%>";
    const std::wstring whole = L"<" + value + L">";
    std::wstring text = original;
    expandEnvironment(text);
    const bool cutAtTheLimit = text.size() >= 32000 && whole.starts_with(text);
    EXPECT_TRUE(text == original || text == whole || cutAtTheLimit) << text.size() << " characters";
}

}  // namespace
}  // namespace zelt
