#pragma once
// Expansion of "%NAME%" references by the rules of Windows: a reference to a
// variable that is set is replaced by its value; an unknown name and a lone
// "%" stay as written, and the "%" that closed an unknown name may open the
// next reference. Unlike the Windows call, no length limit applies, so a long
// class path is never cut.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zelt {

// The value of a variable, nothing when it is not set.
using VariableLookup = std::function<std::optional<std::wstring>(std::wstring_view name)>;

std::wstring expandReferences(std::wstring_view text, const VariableLookup& lookup);

}  // namespace zelt
