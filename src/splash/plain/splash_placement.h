#pragma once
// Where the splash goes: plain arithmetic, no Windows header.
#include <string>

namespace zelt {

// The file name of a Java runtime's own splash library.
inline constexpr wchar_t splashLibraryName[] = L"splashscreen.dll";

// Where a runtime keeps its splash library: two folders above its JVM library
// (bin\server\jvm.dll gives bin\splashscreen.dll). Empty when the path leaves
// no folder.
std::wstring splashLibraryCandidate(const std::wstring& jvmLibraryPath);

// The origin that centres size on a screen of screenSize. The division
// truncates toward zero, so a picture larger than the screen starts at a
// negative position, half the excess away.
int centredOrigin(int screenSize, int size);

}  // namespace zelt
