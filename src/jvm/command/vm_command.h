#pragma once
// The VM command of a launch, what a java command line holds: every option
// the VM is created with, in order, the main class and the program's
// arguments, with the stack size of the VM's thread and the files its
// program's streams go to. Assembled from the plan once the environment is
// prepared and the runtime's library is loaded, just before the VM is
// created.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/plain/text.h"
#include "config/plain/launch_plan.h"
#include "jvm/command/class_data_archive.h"
#include "jvm/command/environment.h"
#include "report/startup_report.h"
#include "win/error_box.h"

namespace zelt {

struct VmCommand {
    // For the VM, in the process's ANSI code page, in order.
    std::vector<std::string> options;
    // From the last "-Xss"; 0 when none was given or its value is unreadable.
    std::size_t stackSize = 0;
    // Their environment references expanded.
    OutputFiles outputFiles;
    MainClass mainClass;
    // For the Java program: the command line's, then those of "Cmd".
    TextList arguments;
    // Recorded once the VM has ended.
    ClassDataArchive classData;
};

// What the command is made of besides the plan.
struct VmCommandSources {
    const PreparedEnvironment& environment;
    // When single instance needed it, the main class as decided then.
    const std::optional<MainClass>& mainClass;
    const std::wstring& jvmLibraryPath;
    // The runtime's feature release, 0 when unknown: java reads
    // JDK_JAVA_OPTIONS from Java 9 on.
    int feature = 0;
    // JDK_JAVA_OPTIONS is not read: anyone can set it for an unelevated
    // process that then asks for elevation.
    bool elevatedStart = false;
    const TextList& commandLine;
};

// The options are the Java library path of the environment, the class path
// (the main jar first), the words of JDK_JAVA_OPTIONS, "Virtual Machine
// Parameters" one by one, then the user's own parameters, each with its
// memory rules applied and its environment references expanded, then the
// main module; the class-data sharing options follow the class path, so
// that a user's own -Xlog selection for CDS still shows its lines. Two-word
// module options are joined as java joins them. The main class is decided
// first, unless it was before (decideMainClass).
// Nothing, after the user is told, when the main jar names no main class,
// the class path has no entry or a two-word option has lost its value.
std::optional<VmCommand> assembleVmCommand(const LaunchPlan& plan, const VmCommandSources& sources,
                                           StartupReport& report, const ErrorBox& errors);

}  // namespace zelt
