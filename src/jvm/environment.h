#pragma once
// The process environment that the Java program starts in.
#include <string>
#include <vector>

#include "base/text.h"
#include "config/launcher_settings.h"

namespace zelt {

// Sets ZELT_JVM_PATH and ZELT_JVM_HOME from the chosen JVM library, and
// "Path" to the configured "System Path" folders, the old search path and
// the runtime's bin folder. The VM options this makes: "-Djava.library.path="
// when "Library Path" is set, expanded before "Path" changes.
std::vector<std::string> prepareEnvironment(const std::wstring& jvmLibraryPath, const LauncherSettings& settings,
                                            const std::wstring& executable);

// The VM reads JAVA_TOOL_OPTIONS and _JAVA_OPTIONS itself, inside
// JNI_CreateJavaVM, whatever options it is given. Removes both from this
// process's environment, and with it from the copy that the VM's C runtime
// takes when it loads and from every process started later; the names of
// those that were set.
TextList removeVmOptionVariables();

}  // namespace zelt
