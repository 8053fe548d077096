#pragma once
// Expansion of the Windows environment references ("%NAME%") in a setting.
#include <optional>
#include <string>
#include <string_view>

namespace zelt {

// The value of the variable, whole whatever its length; nullopt when it is
// not set.
std::optional<std::wstring> environmentVariable(std::wstring_view name);

// Replaces each %NAME% whose NAME is set in the process environment by its
// value (names compare without regard to case); unknown names and a lone
// "%" stay as written. Texts of any length are expanded whole.
void expandEnvironment(std::wstring& text);

// The same expansion as a new text.
std::wstring expandedEnvironment(const std::wstring& text);

}  // namespace zelt
