#include "jvm/vm_options.h"

#include <windows.h>

#include "jvm/class_path.h"
#include "jvm/java_options.h"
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

// One "Virtual Machine Parameters" text as options: split, each with its
// memory rules applied and its environment references expanded, two-word
// module options joined. Nothing, after the user is told, when a two-word
// option has lost its value.
std::optional<TextList> vmParameters(const std::wstring& text, std::size_t& stackSize,
                                     const ErrorBox& errors) {
    TextList parameters;
    for (const std::wstring& option : splitVmParameters(text)) addVmParameter(option, parameters, stackSize);
    for (std::wstring& parameter : parameters) expandEnvironment(parameter);
    JoinedOptions joined = joinModuleOptions(parameters);
    if (!joined.withoutValue.empty()) {
        errors.showFormatted(IDS_OPTION_WITHOUT_VALUE, {joined.withoutValue, L"Virtual Machine Parameters"});
        return std::nullopt;
    }
    return std::move(joined.options);
}

}  // namespace

std::optional<VmOptions> assembleVmOptions(std::vector<std::string> leading, const LayeredSettings& settings,
                                           const UserVmParameters& userParameters, const std::wstring& executable,
                                           const JavaCommandOptions& command,
                                           StartupReport& report, const ErrorBox& errors) {
    const auto timer = report.phase(L"assembling the VM options");
    const std::wstring classPath = assembleClassPath(settings, executable, command.mainJar);
    if (classPath.empty()) {
        errors.show(loadStringTableText(IDS_NO_CLASS_PATH));
        return std::nullopt;
    }

    VmOptions assembled;
    assembled.options = std::move(leading);
    std::wstring classPathText = std::wstring(classPathOption) + classPath;
    expandEnvironment(classPathText);
    TextList options{std::move(classPathText)};
    // java takes the variable's words as they are: no references expanded.
    const JoinedOptions javaOptions = joinModuleOptions(command.jdkJavaOptions);
    if (!javaOptions.withoutValue.empty()) {
        errors.showFormatted(IDS_OPTION_WITHOUT_VALUE, {javaOptions.withoutValue, L"JDK_JAVA_OPTIONS"});
        return std::nullopt;
    }
    options.insert(options.end(), javaOptions.options.begin(), javaOptions.options.end());
    // Users copy java command lines, whose module options may take their
    // value as the next word; the VM knows only the one-word form. Each list
    // is joined on its own: a value never comes from the other file.
    std::optional<TextList> fileParameters = vmParameters(
        settings.read(vmParametersKey), assembled.stackSize, errors);
    if (!fileParameters) return std::nullopt;
    std::optional<TextList> userOptions = vmParameters(userParameters.parameters, assembled.stackSize, errors);
    if (!userOptions) return std::nullopt;
    options.insert(options.end(), fileParameters->begin(), fileParameters->end());
    options.insert(options.end(), userOptions->begin(), userOptions->end());
    if (!command.mainModule.empty()) options.push_back(L"-Djdk.module.main=" + command.mainModule);
    for (const std::wstring& option : options) assembled.options.push_back(toAnsi(option));
    report.note([&] { return vmOptionLines(options); });
    report.note([&] { return userVmParameterLines(userParameters.file, *userOptions); });

    assembled.outputFiles = readOutputFiles(settings);
    assembled.extraArguments = extraProgramArguments(settings);
    return assembled;
}

}  // namespace zelt
