#pragma once
// The settings that are switches. Each compares against one fixed word, and
// the rule differs from key to key; keeping key and rule together here means
// no reader can pick the wrong one.
#include <array>
#include <string_view>

#include "config/setting_sections.h"

namespace zelt {

enum class SwitchRule {
    ExactlyYes,      // "yes", letter for letter
    YesInAnyCase,    // "Yes", "yes", "YES", ...
    ExactlyTrue,     // "true"
    ExactlyService,  // "service"
    ExactlyAny,      // "any" (the version bounds)
    ExactlyClassic,  // "classic"
};

struct SwitchKey {
    std::wstring_view section;
    std::wstring_view key;
    SwitchRule rule;
};

inline constexpr SwitchKey singleInstanceSwitch{applicationSection, L"Single Instance", SwitchRule::ExactlyYes};
inline constexpr SwitchKey outputAppendSwitch{applicationSection, L"Output Append", SwitchRule::ExactlyYes};
inline constexpr SwitchKey errorAppendSwitch{applicationSection, L"Error Append", SwitchRule::ExactlyYes};
inline constexpr SwitchKey failureCheckSwitch{applicationSection, L"Failure Check", SwitchRule::YesInAnyCase};
inline constexpr SwitchKey overrideWorkingDirSwitch{applicationSection, L"Override WorkingDir", SwitchRule::YesInAnyCase};
inline constexpr SwitchKey pairReturnCodeSwitch{applicationSection, L"Pair Return Code", SwitchRule::YesInAnyCase};
inline constexpr SwitchKey embeddedJarSwitch{applicationSection, L"Embedded Jar", SwitchRule::YesInAnyCase};
inline constexpr SwitchKey nativeSplashSwitch{displaySection, L"Preffer Native Splash Screen", SwitchRule::YesInAnyCase};
inline constexpr SwitchKey splashShadowSwitch{displaySection, L"Splash Screen Shadow", SwitchRule::ExactlyTrue};
inline constexpr SwitchKey applicationTypeSwitch{applicationSection, L"Application Type", SwitchRule::ExactlyService};
inline constexpr SwitchKey minimumVersionSwitch{runtimeSection, L"Minimum Version", SwitchRule::ExactlyAny};
inline constexpr SwitchKey maximumVersionSwitch{runtimeSection, L"Maximum Version", SwitchRule::ExactlyAny};
// Only the seven classic registry keys, for an application that must not see
// the runtimes that newer installers register elsewhere.
inline constexpr SwitchKey registrySearchSwitch{runtimeSection, L"Registry Search", SwitchRule::ExactlyClassic};

inline constexpr std::array<SwitchKey, 13> switchKeys{
    singleInstanceSwitch, outputAppendSwitch,   errorAppendSwitch,       failureCheckSwitch,
    overrideWorkingDirSwitch, pairReturnCodeSwitch, embeddedJarSwitch,    nativeSplashSwitch,
    splashShadowSwitch,    applicationTypeSwitch, minimumVersionSwitch,  maximumVersionSwitch,
    registrySearchSwitch,
};

// Whether the text of the switch turns it on.
bool isSwitchOn(const SwitchKey& key, std::wstring_view text);

}  // namespace zelt

namespace zelt {

// Reads the switch from any settings store.
template <typename Settings>
bool readSwitch(const Settings& settings, const SwitchKey& key) {
    return isSwitchOn(key, settings.getString(key.section, key.key));
}

}  // namespace zelt
