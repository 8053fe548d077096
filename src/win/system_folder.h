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

// The machine's shared application-data folder (FOLDERID_ProgramData),
// without a final "\"; empty when the shell names none. Taken from the
// shell, not from %ProgramData%: a service's environment may name another.
std::wstring knownProgramDataFolder();

}  // namespace zelt
