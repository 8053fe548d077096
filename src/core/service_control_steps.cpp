// The commands that start and stop the installed service, each waiting
// until the service has got there and saying where it ended.
#include "base/plain/message_format.h"
#include "base/plain/path.h"
#include "core/launcher_app.h"
#include "resource_ids.h"
#include "win/error_text.h"
#include "win/service_control.h"
#include "win/string_table.h"

namespace zelt {
namespace {

// How the service ended: its own exit code (0 included), or the Windows
// error that the manager or the launcher gave for it.
std::wstring exitText(const SERVICE_STATUS_PROCESS& status) {
    const DWORD error = status.dwWin32ExitCode;
    if (error == NO_ERROR || error == ERROR_SERVICE_SPECIFIC_ERROR) {
        const DWORD code = error == NO_ERROR ? 0 : status.dwServiceSpecificExitCode;
        return formatMessage(loadStringTableText(IDS_SERVICE_EXIT_CODE), {}, static_cast<std::int32_t>(code));
    }
    return formatMessage(loadStringTableText(IDS_SERVICE_EXIT_ERROR), {systemErrorText(error)},
                         static_cast<std::int32_t>(error));
}

// Why the manager refused a start or a stop: the refusals a user meets in
// plain words, any other in Windows' own after `otherFormatId`. The error,
// as the command's exit code.
int tellRefusal(const ErrorBox& errors, const LaunchPlan& plan, DWORD error, unsigned otherFormatId) {
    const std::wstring& name = plan.service.name;
    if (error == ERROR_SERVICE_DOES_NOT_EXIST) {
        const std::wstring executable = plan.executable.substr(folderOf(plan.executable).size());
        errors.showFormatted(IDS_SERVICE_MISSING, {name, executable});
    } else if (error == ERROR_ACCESS_DENIED) {
        errors.showFormatted(IDS_SERVICE_CONTROL_NEEDS_ADMINISTRATOR, {name});
    } else if (error == ERROR_SERVICE_ALREADY_RUNNING) {
        errors.showFormatted(IDS_SERVICE_ALREADY_RUNNING, {name});
    } else if (error == ERROR_SERVICE_NOT_ACTIVE) {
        errors.showFormatted(IDS_SERVICE_NOT_RUNNING, {name});
    } else {
        errors.showFormatted(otherFormatId, {name, systemErrorText(error)});
    }
    return static_cast<int>(error);
}

}  // namespace

// A start that ends with the service stopped again failed: the command
// ends with the manager's code for the service's end.
int LauncherApp::startInstalled(const LaunchPlan& plan) {
    const ServiceOutcome outcome = startInstalledService(plan.service.name);
    if (outcome.error != 0) return tellRefusal(errors_, plan, outcome.error, IDS_SERVICE_NOT_STARTED);
    if (outcome.status.dwCurrentState == SERVICE_STOPPED) {
        errors_.showFormatted(IDS_SERVICE_ENDED_AT_START, {plan.service.name, exitText(outcome.status)});
        return static_cast<int>(outcome.status.dwWin32ExitCode);
    }
    errors_.inform(formatMessage(loadStringTableText(IDS_SERVICE_RUNNING), {plan.service.name}));
    return 0;
}

// The stop is done whatever code the program ended with: the command says
// which, and ends with 0.
int LauncherApp::stopInstalled(const LaunchPlan& plan) {
    const ServiceOutcome outcome = stopInstalledService(plan.service.name);
    if (outcome.error != 0) return tellRefusal(errors_, plan, outcome.error, IDS_SERVICE_NOT_STOPPED);
    errors_.inform(formatMessage(loadStringTableText(IDS_SERVICE_STOPPED), {plan.service.name, exitText(outcome.status)}));
    return 0;
}

}  // namespace zelt
