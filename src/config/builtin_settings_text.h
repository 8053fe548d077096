#pragma once
#include <string>

namespace zelt {

// The settings text built into the executable, decoded; empty when it
// carries none.
std::wstring builtInSettingsText();

}  // namespace zelt
