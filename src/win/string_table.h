#pragma once
#include <string>

namespace zelt {

// Text of the launcher's string table, whole whatever its length; empty when
// the number has no text.
std::wstring loadStringTableText(unsigned number);

}  // namespace zelt
