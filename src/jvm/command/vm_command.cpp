#include "jvm/command/vm_command.h"

#include <windows.h>

#include "config/plain/settings_schema.h"
#include "jvm/command/class_path.h"
#include "jvm/command/main_jar.h"
#include "jvm/command/output_files.h"
#include "jvm/command/plain/java_options.h"
#include "jvm/command/plain/memory_options.h"
#include "jvm/command/plain/vm_option_lines.h"
#include "jvm/command/plain/vm_option_text.h"
#include "jvm/command/program_arguments.h"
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
// module options joined.
JoinedOptions vmParameters(const std::wstring& text, std::size_t& stackSize) {
    TextList parameters;
    for (const std::wstring& option : splitVmParameters(text)) addVmParameter(option, parameters, stackSize);
    for (std::wstring& parameter : parameters) expandEnvironment(parameter);
    return joinModuleOptions(parameters);
}

// Appends the joined options; false, after the user is told, when a
// two-word option of `source` has lost its value.
bool appendJoined(TextList& options, const JoinedOptions& joined, std::wstring_view source, const ErrorBox& errors) {
    if (!joined.withoutValue.empty()) {
        errors.showFormatted(IDS_OPTION_WITHOUT_VALUE, {joined.withoutValue, std::wstring(source)});
        return false;
    }
    options.insert(options.end(), joined.options.begin(), joined.options.end());
    return true;
}

// The words of JDK_JAVA_OPTIONS for a runtime that reads it, unless this is
// an elevated start.
TextList jdkJavaOptions(const VmCommandSources& sources, StartupReport& report) {
    constexpr int firstReader = 9;
    if (sources.feature < firstReader) return {};
    const std::optional<std::wstring> value = environmentVariable(L"JDK_JAVA_OPTIONS");
    if (!value || value->empty()) return {};
    if (sources.elevatedStart) {
        report.note([] { return std::wstring(L"JDK_JAVA_OPTIONS: ignored in an elevated start"); });
        return {};
    }
    report.note([&] { return L"JDK_JAVA_OPTIONS: " + *value; });
    return splitJdkJavaOptions(*value);
}

// Appends the words of JDK_JAVA_OPTIONS, then the settings file's VM
// parameters, then the user's, which are also userOptions. False, after the
// user is told, when a two-word option has lost its value.
bool appendVmParameters(const LaunchPlan& plan, const TextList& javaOptionWords, TextList& options,
                        TextList& userOptions, std::size_t& stackSize, const ErrorBox& errors) {
    // java takes the variable's words as they are: no references expanded.
    if (!appendJoined(options, joinModuleOptions(javaOptionWords), L"JDK_JAVA_OPTIONS", errors)) return false;
    // Users copy java command lines, whose module options may take their
    // value as the next word; the VM knows only the one-word form. Each list
    // is joined on its own: a value never comes from the other file.
    if (!appendJoined(options, vmParameters(plan.vm.parameters, stackSize), vmParametersKey.key, errors)) return false;
    JoinedOptions user = vmParameters(plan.vm.userParameters.parameters, stackSize);
    if (!appendJoined(options, user, vmParametersKey.key, errors)) return false;
    userOptions = std::move(user.options);
    return true;
}

}  // namespace

std::optional<VmCommand> assembleVmCommand(const LaunchPlan& plan, const VmCommandSources& sources,
                                           StartupReport& report, const ErrorBox& errors) {
    std::optional<MainClass> mainClass = sources.mainClass ? sources.mainClass : decideMainClass(plan, report, errors);
    if (!mainClass) return std::nullopt;
    const TextList javaOptionWords = jdkJavaOptions(sources, report);
    const auto timer = report.phase(L"assembling the VM options");
    const std::wstring classPath = assembleClassPath(plan.vm, plan.executable, plan.mainJar);
    if (classPath.empty()) {
        errors.show(loadStringTableText(IDS_NO_CLASS_PATH));
        return std::nullopt;
    }
    VmCommand command;
    std::wstring classPathText = std::wstring(classPathOption) + classPath;
    expandEnvironment(classPathText);
    TextList options{std::move(classPathText)};
    TextList userOptions;
    if (!appendVmParameters(plan, javaOptionWords, options, userOptions, command.stackSize, errors)) {
        return std::nullopt;
    }
    if (!plan.mainClass.module.empty()) options.push_back(L"-Djdk.module.main=" + plan.mainClass.module);
    const TextList sharing = command.classData.prepare(
        {plan.vm, sources.jvmLibraryPath, sources.feature, sources.elevatedStart, options, classPath}, report);
    options.insert(options.begin() + 1, sharing.begin(), sharing.end());
    const std::wstring& libraryPath = sources.environment.javaLibraryPath;
    if (!libraryPath.empty()) command.options.push_back(toAnsi(L"-Djava.library.path=" + libraryPath));
    for (const std::wstring& option : options) command.options.push_back(toAnsi(option));
    report.note([&] { return vmOptionLines(options); });
    report.note([&] { return userVmParameterLines(plan.vm.userParameters.file, userOptions); });

    command.outputFiles = expandedOutputFiles(plan.vm.outputFiles);
    command.mainClass = std::move(*mainClass);
    command.arguments = sources.commandLine;
    const TextList extra = extraProgramArguments(plan.vm.extraArguments);
    command.arguments.insert(command.arguments.end(), extra.begin(), extra.end());
    return command;
}

}  // namespace zelt
