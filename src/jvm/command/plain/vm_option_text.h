#pragma once
// How "Virtual Machine Parameters" is cut into options: an option ends at the
// first blank outside double quotes, and the quotes of each quoted run are
// removed ("" inside a run stands for one literal quote).
#include <cstddef>
#include <string>
#include <string_view>

#include "base/plain/text.h"

namespace zelt {

// The option that carries the class path, before its entries.
inline constexpr std::wstring_view classPathOption = L"-Djava.class.path=";

// The position where the option that begins at start ends: the first blank
// not inside double quotes, or the end of the text.
std::size_t findOptionEnd(std::wstring_view text, std::size_t start);

// Removes the quotes of each quoted run, in place.
void unquoteOption(std::wstring& text);

// The options of a "Virtual Machine Parameters" text, still quoted, in order;
// runs of blanks between them are skipped.
TextList splitVmParameters(std::wstring_view text);

}  // namespace zelt
