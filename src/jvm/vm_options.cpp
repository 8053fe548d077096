#include "jvm/vm_options.h"

#include <windows.h>

#include "config/setting_sections.h"
#include "jvm/class_path.h"
#include "jvm/memory_options.h"
#include "jvm/program_arguments.h"
#include "jvm/vm_option_lines.h"
#include "jvm/vm_option_text.h"
#include "resource_ids.h"
#include "win/environment.h"
#include "win/narrow_text.h"
#include "win/string_table.h"

namespace zelt {
namespace {

MemoryStatus currentMemoryStatus() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    GlobalMemoryStatusEx(&status);
    return {status.ullTotalPhys, status.ullAvailVirtual};
}

// Unquotes one VM parameter, applies the memory rules and appends it; a
// "-Xss" sets the stack size.
void addVmParameter(std::wstring option, TextList& options, std::size_t& stackSize) {
    unquoteOption(option);
    if (isRelativeMemoryOption(option)) expandRelativeMemoryOption(option, currentMemoryStatus());
    if (option.compare(0, 4, L"-Xss") == 0) stackSize = static_cast<std::size_t>(stackSizeFromOption(option));
    options.push_back(std::move(option));
}

}  // namespace

std::optional<VmOptions> assembleVmOptions(std::vector<std::string> leading, const LayeredSettings& settings,
                                           const UserVmParameters& userParameters, const std::wstring& executable,
                                           StartupReport& report, const ErrorBox& errors) {
    const auto timer = report.phase(L"assembling the VM options");
    const std::wstring classPath = assembleClassPath(settings, executable);
    if (classPath.empty()) {
        errors.show(loadStringTableText(IDS_NO_CLASS_PATH));
        return std::nullopt;
    }

    VmOptions assembled;
    assembled.options = std::move(leading);
    TextList options{std::wstring(classPathOption) + classPath};
    for (const std::wstring& option :
         splitVmParameters(settings.getString(runtimeSection, L"Virtual Machine Parameters"))) {
        addVmParameter(option, options, assembled.stackSize);
    }
    const std::size_t userOptions = options.size();
    for (const std::wstring& option : splitVmParameters(userParameters.parameters)) {
        addVmParameter(option, options, assembled.stackSize);
    }
    for (std::wstring& option : options) {
        expandEnvironment(option);
        assembled.options.push_back(toAnsi(option));
    }
    report.note([&] { return vmOptionLines(options); });
    report.note([&] { return userVmParameterLines(userParameters.file, options, userOptions); });

    assembled.outputFiles = readOutputFiles(settings);
    assembled.extraArguments = extraProgramArguments(settings);
    return assembled;
}

}  // namespace zelt
