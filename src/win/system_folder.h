#pragma once
#include <string>

namespace zelt {

// The Windows system folder (GetSystemDirectoryW), without a final "\"; empty
// when it cannot be read.
std::wstring systemFolder();

}  // namespace zelt
