#pragma once
// The process environment: variables read whole whatever their length, set
// and removed, and "%NAME%" references expanded.
#include <optional>
#include <string>
#include <string_view>

namespace zelt {

// The value of the variable, whole whatever its length; nullopt when it is
// not set.
std::optional<std::wstring> environmentVariable(std::wstring_view name);

// Sets the variable for this process and the processes it starts; a null
// value removes it. False when Windows refuses.
bool setEnvironmentVariable(const wchar_t* name, const wchar_t* value);

// Replaces each %NAME% whose NAME is set in the process environment by its
// value (names compare without regard to case); unknown names and a lone
// "%" stay as written. Texts of any length are expanded whole.
void expandEnvironment(std::wstring& text);

// The same expansion as a new text.
std::wstring expandedEnvironment(const std::wstring& text);

}  // namespace zelt
