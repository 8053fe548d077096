#pragma once
// Every section and key that the launcher reads, in one list, so that a key
// that no reader knows (a likely typo) can be named before the application
// ships. A new key is added here as well as where it is read.
#include <array>
#include <string_view>

#include "config/setting_sections.h"
#include "config/switch_keys.h"

namespace zelt {

struct SettingKey {
    std::wstring_view section;
    std::wstring_view key;
};

inline constexpr std::array<std::wstring_view, 5> settingSections{
    productSection, runtimeSection, applicationSection, classPathSection, displaySection,
};

// The keys that are no switches; the switches are in switchKeys.
inline constexpr std::array<SettingKey, 20> textSettingKeys{{
    {productSection, L"Product Code"},
    {productSection, L"Product Name"},
    {runtimeSection, L"Preferred versions"},
    {runtimeSection, L"JRE Path"},
    {runtimeSection, L"JVM Type"},
    {runtimeSection, L"JVM Source"},
    {runtimeSection, L"VM Provider"},
    {runtimeSection, L"Main Class"},
    {runtimeSection, L"Main Jar"},
    {runtimeSection, L"System Path"},
    {runtimeSection, L"Library Path"},
    {runtimeSection, L"Virtual Machine Parameters"},
    {applicationSection, L"Application ID"},
    {applicationSection, L"Pair Product"},
    {applicationSection, L"Restart Exit Code"},
    {applicationSection, L"Output File"},
    {applicationSection, L"Error File"},
    {applicationSection, L"Cmd"},
    {classPathSection, L"Class Path"},
    {displaySection, L"Splash Screen"},
}};

}  // namespace zelt
