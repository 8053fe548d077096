// The launch's runtime steps: the search, and the user's pick when it finds
// nothing.
#include "config/per_user_folders.h"
#include "config/settings_path.h"
#include "core/launcher_app.h"
#include "jre/ask_for_runtime.h"
#include "resource_ids.h"
#include "win/console.h"

namespace zelt {

bool LauncherApp::locateRuntime() {
    SearchOutcome outcome = searchRuntime();
    writeReport();
    std::optional<RuntimeChoice> found = std::move(outcome.choice);
    if (!found) tellForeignRuntimes(outcome.foreignRuntimes);
    if (!found && console_) {
        tellRuntimeNotFound();
        // Started from Explorer, the text goes with the console window: the
        // dialog follows, and with it the chance to pick a runtime.
        if (!consoleIsOwnAlone(restart_.waiterId())) return false;
    }
    if (!found) found = askForRuntime();
    if (!found) return false;
    runtime_ = std::move(*found);
    return true;
}

SearchOutcome LauncherApp::searchRuntime() {
    const auto timer = report_.phase(L"runtime search");
    report_.note([&] { return reportHeading(); });
    return RuntimeLocator(settings_, executable_, report_, searchRules()).search();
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

void LauncherApp::tellRuntimeNotFound() { zelt::tellRuntimeNotFound(settings_, settingsStore_->file().path()); }

std::optional<RuntimeChoice> LauncherApp::askForRuntime() {
    const std::optional<RuntimePick> pick =
        zelt::askForRuntime(settings_, [this](HWND owner) { return showReportOnDemand(owner); });
    if (!pick) return std::nullopt;
    RuntimeChoice choice = RuntimeLocator(settings_, executable_, report_, searchRules()).choose(pick->jvmLibraryPath);
    // Without per-user files it goes into the settings files.
    const PerUserFiles& perUser = settings_.perUser;
    if (!perUser.used) {
        rememberRuntimeFolder(settingsStore_->file().path(), pick->folder);
        std::wstring pairFile;
        if (pairSettingsFilePath(settings_.pairProduct, pairFile)) rememberRuntimeFolder(pairFile, pick->folder);
    } else {
        createPerUserFolders(perUser.own);
        rememberRuntimeFolder(perUser.own.file, pick->folder);
        rememberRuntimeFolder(perUser.pair, pick->folder);
    }
    return choice;
}

}  // namespace zelt
