#pragma once
// Cutting a setting's text into a list of entries.
#include <string_view>

#include "base/plain/text.h"

namespace zelt {

// Separates the entries of "Class Path" and "Preferred versions".
inline constexpr std::wstring_view classPathSeparator = L";";

// Clears list and fills it with the pieces of text between separators,
// untrimmed and in order. Every piece before a separator is an entry, also
// an empty one; the piece after the last separator only when it is not
// empty. So with ";": "a;;b" gives "a", "", "b"; ";a" gives "", "a"; "a;"
// gives "a"; an empty text gives no entry. An empty separator cuts nothing:
// the whole text is the one entry.
void splitList(std::wstring_view text, std::wstring_view separator, TextList& list);

}  // namespace zelt
