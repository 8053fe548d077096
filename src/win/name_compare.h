#pragma once
#include <string_view>

namespace zelt {

// Whether two names or paths are the same to Windows: compared ordinally and
// without regard to case, by the system's own case table.
bool sameNameIgnoringCase(std::wstring_view a, std::wstring_view b);

}  // namespace zelt
