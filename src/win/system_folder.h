#pragma once
#include <string>

namespace zelt {

// The Windows system folder (GetSystemDirectoryW), without a final "\"; empty
// when it cannot be read.
std::wstring systemFolder();

// The user's roaming application-data folder as the shell knows it
// (FOLDERID_RoamingAppData), without a final "\"; empty when the shell
// names none.
std::wstring knownRoamingAppDataFolder();

// The same for the user's local application-data folder
// (FOLDERID_LocalAppData).
std::wstring knownLocalAppDataFolder();

}  // namespace zelt
