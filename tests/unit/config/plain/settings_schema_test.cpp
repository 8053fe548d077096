#include "config/plain/settings_schema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "base/plain/text.h"

namespace zelt {
namespace {

// Each switch and version bound with the words, out of a fixed sample, that
// are its word.
TEST(SettingsSchema, EveryKeyHasItsOwnRule) {
    const std::wstring sample[] = {L"yes", L"Yes", L"YES", L"yEs", L"true", L"True", L"service",
                                   L"Service", L"any", L"Any", L"classic", L"Classic", L"", L" yes", L"\xFF59" L"es",
                                   L"no", L"No", L"NO", L"no "};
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
        {L"Class Data Sharing", {L"no", L"No", L"NO"}},
    };
    std::size_t worded = 0;
    for (const SettingKey& key : settingKeys) {
        const auto expected = accepted.find(std::wstring(key.key));
        const bool hasWord = key.kind == SettingKind::Switch || key.kind == SettingKind::VersionBound;
        EXPECT_EQ(expected != accepted.end(), hasWord) << std::wstring(key.key);
        if (expected == accepted.end()) {
            for (const std::wstring& text : sample) EXPECT_FALSE(isKeyWord(key, text)) << std::wstring(key.key);
            continue;
        }
        ++worded;
        for (const std::wstring& text : sample) {
            EXPECT_EQ(isKeyWord(key, text), expected->second.count(text) == 1)
                << std::wstring(key.key) << " = \"" << text << "\"";
        }
    }
    EXPECT_EQ(worded, accepted.size());
}

// Every key stands in a section of the file, once: the profile API finds
// names in any case, so two entries that differ only in case would be one.
TEST(SettingsSchema, EachKeyOnceInAKnownSection) {
    for (std::size_t i = 0; i < settingKeys.size(); ++i) {
        const SettingKey& key = settingKeys[i];
        EXPECT_NE(std::find(settingSections.begin(), settingSections.end(), key.section), settingSections.end())
            << std::wstring(key.key);
        for (std::size_t j = i + 1; j < settingKeys.size(); ++j) {
            EXPECT_FALSE(equalsIgnoringCase(key.section, settingKeys[j].section) &&
                         equalsIgnoringCase(key.key, settingKeys[j].key))
                << std::wstring(key.key);
        }
    }
    EXPECT_EQ(withoutPlus(plusTwin(runtimeSection)), runtimeSection);
    EXPECT_EQ(withoutPlus(displaySection), displaySection);
    // The per-user file holds the runtime the user picked, and VM parameters
    // that follow the settings file's.
    EXPECT_EQ(perUserSection(jrePathKey), L"Java Runtime Environment");
    EXPECT_EQ(perUserSection(vmParametersKey), L"Java Runtime Environment+");
}

}  // namespace
}  // namespace zelt
