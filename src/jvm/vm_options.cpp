// The VM options: class path, VM parameters, output files and extra program
// arguments, all read from the settings just before the VM is created.
#include "base/path.h"
#include "win/environment.h"
#include "config/layered_settings.h"
#include "base/lists.h"
#include "config/setting_sections.h"
#include "config/switch_keys.h"
#include "base/command_line.h"
#include "core/launcher_app.h"
#include "jvm/memory_options.h"
#include "jvm/vm_option_lines.h"
#include "jvm/vm_option_text.h"
#include "resource_ids.h"
#include "win/directory_search.h"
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

}  // namespace

bool LauncherApp::assembleVmOptions() {
    const auto timer = report_.phase(L"assembling the VM options");
    const LayeredSettings& settings = *settingsStore_;

    std::wstring classPath = assembleClassPath(settings);
    if (classPath.empty()) {
        showError(loadStringTableText(IDS_NO_CLASS_PATH));
        return false;
    }

    TextList options{std::wstring(classPathOption) + classPath};
    for (const std::wstring& option :
         splitVmParameters(settings.getString(runtimeSection, L"Virtual Machine Parameters"))) {
        addVmParameter(option, options);
    }
    for (std::wstring& option : options) {
        expandEnvironment(option);
        vmOptions_.push_back(toAnsi(option));
    }
    report_.note([&] { return vmOptionLines(options); });

    settings_.outputFile = expandedEnvironment(settings.getString(applicationSection, L"Output File"));
    settings_.appendOutput = readSwitch(settings, outputAppendSwitch);
    settings_.errorFile = expandedEnvironment(settings.getString(applicationSection, L"Error File"));
    settings_.appendError = readSwitch(settings, errorAppendSwitch);

    settings_.extraArguments = expandedEnvironment(settings.getString(applicationSection, L"Cmd"));
    TextList extra;
    splitArguments(settings_.extraArguments, extra);
    for (std::wstring& argument : extra) {
        if (!argument.empty()) arguments_.push_back(std::move(argument));
    }
    return true;
}

std::wstring LauncherApp::assembleClassPath(const LayeredSettings& settings) {
    std::wstring classPath;
    TextList entries;
    splitList(settings.getString(classPathSection, L"Class Path"), classPathSeparator, entries);
    for (std::wstring& entry : entries) {
        expandEnvironment(entry);
        if (entry.find(L'*') != std::wstring::npos || !isAbsolutePath(entry)) {
            resolveClassPathEntry(entry, classPath);
        } else {
            classPath += entry + L";";
        }
    }
    if (readSwitch(settings, embeddedJarSwitch)) {
        std::wstring executable;
        executablePath(executable);
        classPath.insert(0, executable + L";");
    }
    return classPath;
}

void LauncherApp::resolveClassPathEntry(const std::wstring& entry, std::wstring& classPath) {
    // An empty entry names nothing, not the executable's folder.
    if (entry.empty()) return;
    std::wstring pattern = entry;
    if (!isAbsolutePath(entry)) {
        std::wstring executable;
        if (!executablePath(executable)) return;
        // "." and ".." are resolved first: a directory search for "folder\."
        // finds the folder under its own name, which appended to "folder"
        // names a path that does not exist.
        pattern = resolveDotSegments(cutAtLastBackslash(executable) + L"\\" + entry);
    }
    const std::wstring folder = cutAtLastBackslash(pattern);
    for (const std::wstring& name : matchingNames(pattern)) classPath += folder + L"\\" + name + L";";
}

void LauncherApp::addVmParameter(std::wstring option, TextList& options) {
    unquoteOption(option);
    if (isRelativeMemoryOption(option)) expandRelativeMemoryOption(option, currentMemoryStatus());
    if (option.compare(0, 4, L"-Xss") == 0) jvmStackSize_ = static_cast<std::size_t>(stackSizeFromOption(option));
    options.push_back(std::move(option));
}

}  // namespace zelt
