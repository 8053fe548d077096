// The launch's runtime steps: the search, and the user's pick when it finds
// nothing.
#include "config/per_user_folders.h"
#include "config/plain/settings_path.h"
#include "core/launcher_app.h"
#include "jre/ask_for_runtime.h"
#include "resource_ids.h"
#include "win/console.h"

namespace zelt {

std::optional<RuntimeChoice> LauncherApp::locateRuntime(const LaunchPlan& plan) {
    SearchOutcome outcome = searchRuntime(plan);
    writeReport(plan);
    if (outcome.choice) return std::move(outcome.choice);
    tellForeignRuntimes(outcome.foreignRuntimes);
    if (errors_.windowless()) {
        // No one can pick a runtime in a service: the reason goes where its
        // messages go.
        errors_.show(runtimeNotFoundMessage(plan.runtime, plan.settingsFile));
        return std::nullopt;
    }
    if (console_) {
        tellRuntimeNotFound(plan.runtime, plan.settingsFile);
        // Started from Explorer, the text goes with the console window: the
        // dialog follows, and with it the chance to pick a runtime.
        if (!consoleIsOwnAlone(restart_.waiterId())) return std::nullopt;
    }
    return askForRuntime(plan);
}

SearchOutcome LauncherApp::searchRuntime(const LaunchPlan& plan) {
    const auto timer = report_.phase(L"runtime search");
    report_.note([&] { return reportHeading(headingFacts(plan)); });
    return RuntimeLocator(plan, report_, searchRules()).search();
}

SearchRules LauncherApp::searchRules() const {
    NotFoundAnswer notFound = NotFoundAnswer::Dialog;
    if (console_) notFound = consoleIsOwnAlone() ? NotFoundAnswer::ConsoleTextAndDialog : NotFoundAnswer::ConsoleText;
    return {elevatedStart_, startedByHandOver_, notFound};
}

void LauncherApp::tellForeignRuntimes(const std::vector<ForeignRuntime>& runtimes) {
    for (const ForeignRuntime& runtime : runtimes) {
        errors_.showFormatted(IDS_RUNTIME_FOR_OTHER_SYSTEM, {runtime.home, runtime.system});
    }
}

std::optional<RuntimeChoice> LauncherApp::askForRuntime(const LaunchPlan& plan) {
    const std::optional<RuntimePick> pick =
        zelt::askForRuntime(plan.runtime, [&](HWND owner) { return showReportOnDemand(plan, owner); });
    if (!pick) return std::nullopt;
    RuntimeChoice choice = RuntimeLocator(plan, report_, searchRules()).choose(pick->jvmLibraryPath);
    rememberPick(plan, pick->folder);
    return choice;
}

void LauncherApp::rememberPick(const LaunchPlan& plan, const std::wstring& folder) {
    const PerUserFiles& perUser = plan.perUser;
    if (perUser.used) {
        createPerUserFolders(perUser.own);
        rememberRuntimeFolder(perUser.own.file, folder);
        rememberRuntimeFolder(perUser.pair, folder);
        return;
    }
    rememberRuntimeFolder(plan.settingsFile, folder);
    std::wstring pairFile;
    if (pairSettingsFilePath(plan.pairProduct, pairFile)) rememberRuntimeFolder(pairFile, folder);
}

}  // namespace zelt
