#pragma once
// The process environment that the Java program starts in.
#include <string>

#include "base/plain/text.h"
#include "config/plain/launch_plan.h"

namespace zelt {

// What the environment's preparation leaves for the VM.
struct PreparedEnvironment {
    // "Library Path" with the launcher's folder, the search path and the
    // runtime's lib folder, expanded once ZELT_JVM_HOME is set and while
    // "Path" was still the old one; empty without "Library Path".
    std::wstring javaLibraryPath;
};

// Sets ZELT_JVM_PATH and ZELT_JVM_HOME from the chosen JVM library, and
// "Path" to the configured "System Path" folders, the old search path and
// the runtime's bin folder.
PreparedEnvironment prepareEnvironment(const std::wstring& jvmLibraryPath, const VmSettings& settings,
                                       const std::wstring& executable);

// The VM reads JAVA_TOOL_OPTIONS and _JAVA_OPTIONS itself, inside
// JNI_CreateJavaVM, whatever options it is given. Removes both from this
// process's environment, and with it from the copy that the VM's C runtime
// takes when it loads and from every process started later; the names of
// those that were set.
TextList removeVmOptionVariables();

}  // namespace zelt
