#pragma once
// How the launcher matches section and key names in each layer of its
// settings: the profile API ignores case in the file beside the exe; the
// built-in settings are matched letter for letter.
#include <string_view>

#include "base/plain/text.h"

namespace zelt::pack {

inline bool sameNameInFile(std::wstring_view a, std::wstring_view b) { return equalsIgnoringCase(a, b); }
inline bool sameNameBuiltIn(std::wstring_view a, std::wstring_view b) { return a == b; }

}  // namespace zelt::pack
