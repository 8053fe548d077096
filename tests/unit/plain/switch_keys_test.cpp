#include "config/switch_keys.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace zelt {
namespace {

// Each switch key with the words, out of a fixed sample, that turn it on.
TEST(SwitchKeys, EveryKeyHasItsOwnRule) {
    const std::wstring sample[] = {L"yes", L"Yes", L"YES", L"yEs", L"true", L"True", L"service",
                                   L"Service", L"any", L"Any", L"classic", L"Classic", L"", L" yes", L"\xFF59" L"es"};
    const std::set<std::wstring> exactlyYes{L"yes"};
    const std::set<std::wstring> yesInAnyCase{L"yes", L"Yes", L"YES", L"yEs"};
    const std::map<std::wstring, std::set<std::wstring>> accepted{
        {L"Single Instance", exactlyYes},
        {L"Output Append", exactlyYes},
        {L"Error Append", exactlyYes},
        {L"Failure Check", yesInAnyCase},
        {L"Override WorkingDir", yesInAnyCase},
        {L"Pair Return Code", yesInAnyCase},
        {L"Embedded Jar", yesInAnyCase},
        {L"Preffer Native Splash Screen", yesInAnyCase},
        {L"Splash Screen Shadow", {L"true"}},
        {L"Application Type", {L"service"}},
        {L"Minimum Version", {L"any"}},
        {L"Maximum Version", {L"any"}},
        {L"Registry Search", {L"classic"}},
    };
    ASSERT_EQ(switchKeys.size(), accepted.size());
    for (const SwitchKey& key : switchKeys) {
        const auto expected = accepted.find(std::wstring(key.key));
        ASSERT_NE(expected, accepted.end()) << std::wstring(key.key);
        for (const std::wstring& text : sample) {
            EXPECT_EQ(isSwitchOn(key, text), expected->second.count(text) == 1)
                << std::wstring(key.key) << " = \"" << text << "\"";
        }
    }
}

}  // namespace
}  // namespace zelt
