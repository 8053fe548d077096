#pragma once
// The native splash: the splash library that ships with many Java runtimes,
// loaded into the launcher's process before the JVM library and told to show
// the image.
#include <string>

#include "splash/plain/splash_close_action.h"

namespace zelt {

// Loads the runtime's splash library at libraryPath (its own dependencies are
// searched beside it and beside the JVM library) and has it show the image.
// The library's SplashClose goes into closeAction, which runs and drops the
// close function it held before when the new one differs. False, without a
// message, when the library cannot be loaded or lacks SplashInit,
// SplashLoadFile or SplashSetFileJarName; the library then stays loaded.
bool startNativeSplash(const std::wstring& libraryPath, const std::wstring& imagePath,
                       const std::wstring& jvmLibraryPath, SplashCloseAction& closeAction);

// The runtime's splash library two folders above its JVM library, when a file
// or folder of that name exists there; empty otherwise.
std::wstring findSplashLibrary(const std::wstring& jvmLibraryPath);

}  // namespace zelt
