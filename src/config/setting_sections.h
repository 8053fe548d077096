#pragma once
// The sections of the settings file, named once for every reader.
#include <string_view>

namespace zelt {

inline constexpr std::wstring_view productSection = L"Product Information";
inline constexpr std::wstring_view runtimeSection = L"Java Runtime Environment";
// Where the per-user settings file adds to the runtime section's values.
inline constexpr std::wstring_view runtimePlusSection = L"Java Runtime Environment+";
inline constexpr std::wstring_view applicationSection = L"Application";
inline constexpr std::wstring_view classPathSection = L"Class Path";
inline constexpr std::wstring_view displaySection = L"Display";

}  // namespace zelt
