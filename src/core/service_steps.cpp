// The launch's service steps: what a service does differently, and the
// commands that install and remove it.
#include "base/plain/message_format.h"
#include "base/plain/path.h"
#include "config/plain/service_settings.h"
#include "core/launcher_app.h"
#include "resource_ids.h"
#include "win/environment.h"
#include "win/error_text.h"
#include "win/folders.h"
#include "win/service_install.h"
#include "win/string_table.h"
#include "win/system_folder.h"

namespace zelt {
namespace {

// The folder of a service's output files when the settings name none: a
// folder of the machine's that any service account can write, named after
// the service, whose name is unique on the machine and fit for a path.
std::wstring defaultOutputFolder(const LaunchPlan& plan) {
    return knownProgramDataFolder() + L"\\" + plan.service.name + L"\\";
}

// Makes a file the process's standard handle, appended to, so that what the
// launcher and the VM write there outside Java is kept too. Only a full path
// without a time stamp: a relative one may name another file once the
// working directory is set, and a stamped one is named at the redirection.
void appendStandardHandle(DWORD which, const std::wstring& written) {
    const std::wstring path = expandedEnvironment(written);
    if (!isAbsolutePath(path) || path.find(L'%') != std::wstring::npos) return;
    ensureParentFolders(path);
    constexpr DWORD everyShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const HANDLE file =
        CreateFileW(path.c_str(), FILE_APPEND_DATA, everyShare, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // The process's own from now on, until it ends.
    if (file != INVALID_HANDLE_VALUE) SetStdHandle(which, file);
}

DWORD startTypeOf(ServiceStart start) {
    return start == ServiceStart::OnDemand ? SERVICE_DEMAND_START : SERVICE_AUTO_START;
}

}  // namespace

void LauncherApp::adaptToService(LaunchPlan& plan) {
    plan.failureCheck = false;
    plan.splash.image.clear();
    plan.singleInstance = false;
    plan.restartExitCode.reset();
    OutputFiles& files = plan.vm.outputFiles;
    const std::wstring defaultName = defaultOutputFolder(plan) + plan.service.name;
    if (files.outputFile.empty()) {
        files.outputFile = defaultName + L"-output.log";
        files.appendOutput = true;
    }
    if (files.errorFile.empty()) {
        files.errorFile = defaultName + L"-error.log";
        files.appendError = true;
    }
    appendStandardHandle(STD_OUTPUT_HANDLE, files.outputFile);
    appendStandardHandle(STD_ERROR_HANDLE, files.errorFile);
}

int LauncherApp::runServiceCommand(const Launch& launch) {
    switch (launch.serviceCommand) {
        case ServiceCommand::Install: return installAsService(launch.plan);
        case ServiceCommand::Start: return startInstalled(launch.plan);
        case ServiceCommand::Stop: return stopInstalled(launch.plan);
        default: return uninstallService(launch.plan);
    }
}

int LauncherApp::installAsService(const LaunchPlan& plan) {
    const ServiceSettings& settings = plan.service;
    const ServiceDefinition definition{.name = settings.name,
                                       .displayName = settings.displayName,
                                       .description = settings.description,
                                       .command = L"\"" + plan.executable + L"\"",
                                       .startType = startTypeOf(settings.start),
                                       .delayedStart = settings.start == ServiceStart::DelayedAutomatic,
                                       .account = settings.account,
                                       .restartDelayMs = settings.restartDelayMs,
                                       .preshutdownTimeoutMs = settings.preshutdownTimeoutMs,
                                       .eventMessageFile = plan.executable,
                                       .eventSourceKey = eventSourceKey(settings.name)};
    InstallGaps gaps;
    const DWORD error = zelt::installService(definition, gaps);
    if (error == ERROR_ACCESS_DENIED) {
        errors_.showFormatted(IDS_SERVICE_NEEDS_ADMINISTRATOR, {settings.name});
    } else if (error != 0) {
        errors_.showFormatted(IDS_SERVICE_NOT_INSTALLED, {settings.name, systemErrorText(error)});
    }
    if (error != 0) return static_cast<int>(error);
    const std::wstring notOffered = loadStringTableText(IDS_SERVICE_SETTING_NOT_OFFERED);
    if (gaps.delayedStart) errors_.inform(formatMessage(notOffered, {L"a delayed start", settings.name}));
    if (gaps.failureFlag) errors_.inform(formatMessage(notOffered, {L"failures by exit code", settings.name}));
    errors_.inform(formatMessage(loadStringTableText(IDS_SERVICE_INSTALLED), {settings.name}));
    return 0;
}

int LauncherApp::uninstallService(const LaunchPlan& plan) {
    const std::wstring& name = plan.service.name;
    const DWORD error = zelt::uninstallService(name, eventSourceKey(name));
    if (error == ERROR_ACCESS_DENIED) {
        errors_.showFormatted(IDS_SERVICE_NEEDS_ADMINISTRATOR, {name});
    } else if (error != 0) {
        errors_.showFormatted(IDS_SERVICE_NOT_REMOVED, {name, systemErrorText(error)});
    } else {
        errors_.inform(formatMessage(loadStringTableText(IDS_SERVICE_REMOVED), {name}));
    }
    return static_cast<int>(error);
}

}  // namespace zelt
