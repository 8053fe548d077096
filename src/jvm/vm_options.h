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

// The options start with `leading` (made before, such as the library path),
// then the class path, then "Virtual Machine Parameters" one by one, then
// the user's own parameters, each with its memory rules applied and its
// environment references expanded. Nothing, after the user is told, when
// the class path has no entry.
std::optional<VmOptions> assembleVmOptions(std::vector<std::string> leading, const LayeredSettings& settings,
                                           const UserVmParameters& userParameters, const std::wstring& executable,
                                           StartupReport& report, const ErrorBox& errors);

}  // namespace zelt
