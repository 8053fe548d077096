#pragma once
// The lines of the start-up report that explain the runtime search: the
// settings that decide it and why each registered runtime was taken or
// passed over. Plain text, no Windows call.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/plain/text.h"
#include "config/plain/launch_plan.h"
#include "jre/plain/candidate_order.h"

namespace zelt {

// What became of one version subkey of a vendor key.
enum class RegisteredOutcome { Candidate, OutsideRange, NoHome, NoJvmLibrary, KindNotSearched, SameHome };

inline constexpr std::array<std::wstring_view, 6> registeredOutcomeTexts{
    L"candidate",
    L"passed over: version outside the range",
    L"passed over: no runtime folder registered (value missing or empty)",
    L"passed over: no JVM library of the wanted type",
    L"passed over: its kind (JDK or JRE) is not searched by \"JVM Source\"",
    L"counted once: the same folder was found before",
};

// Why a vendor key was not opened.
enum class KeySkipped { ClassicSearch, KindNotSearched, VendorNotSearched };

inline constexpr std::array<std::wstring_view, 3> keySkippedTexts{
    L"not searched: \"Registry Search\" is classic",
    L"not searched: its kind (JDK or JRE) is not searched by \"JVM Source\"",
    L"not searched: its vendor is not searched by \"VM Provider\"",
};

// The settings that decide the search, one per line.
TextList searchSettingLines(const LaunchPlan& plan);

// Why the key is not searched; only for a key that isSearched rejects.
KeySkipped whyNotSearched(const RegistryRuntimeKey& key, const RuntimeSettings& settings);

// "      1.8.0_291 -> C:\jre\ (version 1.8.0.291): candidate"
std::wstring registeredLine(std::wstring_view versionName, std::wstring_view home, const JavaVersion& version,
                            RegisteredOutcome outcome);

// The candidates in their final order, and which one was taken and why.
TextList candidateOrderLines(const std::vector<JreCandidate>& ordered, const JreCandidate& selected,
                             const JavaVersionRange& range);

std::wstring jvmTypeName(JvmType type);

}  // namespace zelt
