#pragma once
// What the VM is created with, read from the settings just before: the VM
// options, the stack size of the VM's thread, the output files and the
// program arguments of the settings.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "config/launcher_settings.h"
#include "config/layered_settings.h"
#include "jvm/output_files.h"
#include "report/startup_report.h"
#include "win/error_box.h"

namespace zelt {

struct VmOptions {
    // For the VM, in the process's ANSI code page, in order.
    std::vector<std::string> options;
    // From the last "-Xss"; 0 when none was given or its value is unreadable.
    std::size_t stackSize = 0;
    OutputFiles outputFiles;
    // "Cmd": for the Java program after the command line's arguments.
    TextList extraArguments;
};

// What the java command would add for the program.
struct JavaCommandOptions {
    std::wstring mainJar;     // first on the class path
    std::wstring mainModule;  // -Djdk.module.main, as java --module sets it
    TextList jdkJavaOptions;  // the words of JDK_JAVA_OPTIONS, when they apply
};

// The options start with `leading` (made before, such as the library path),
// then the class path (the main jar first), then JDK_JAVA_OPTIONS, then
// "Virtual Machine Parameters" one by one, then the user's own parameters,
// each with its memory rules applied and its environment references
// expanded, then the main module. Two-word module options are joined as java
// joins them. Nothing, after the user is told, when the class path has no
// entry or a two-word option has lost its value.
std::optional<VmOptions> assembleVmOptions(std::vector<std::string> leading, const LayeredSettings& settings,
                                           const UserVmParameters& userParameters, const std::wstring& executable,
                                           const JavaCommandOptions& command,
                                           StartupReport& report, const ErrorBox& errors);

}  // namespace zelt
