// The launch's settings steps: reading the settings once into the plan, and
// the working directory they may ask for.
#include "base/plain/message_format.h"
#include "config/builtin_settings_text.h"
#include "config/launch_plan_reader.h"
#include "config/layered_settings.h"
#include "config/plain/settings_path.h"
#include "core/launcher_app.h"
#include "resource_ids.h"
#include "win/app_user_model_id.h"
#include "win/directory_search.h"
#include "win/module_path.h"
#include "win/string_table.h"

namespace zelt {
namespace {

// A misnamed settings file is the common cause: the message names the file
// that was looked for when there is none.
std::wstring noMainClassText(const std::wstring& settingsFile) {
    const std::wstring text = loadStringTableText(IDS_NO_MAIN_CLASS);
    if (entryExists(settingsFile)) return text;
    return withAddedLine(text, formatMessage(loadStringTableText(IDS_SETTINGS_FILE_MISSING), {settingsFile}));
}

}  // namespace

std::optional<LaunchPlan> LauncherApp::loadSettings() {
    const auto timer = report_.phase(L"reading the settings");
    std::wstring executable;
    DWORD error = 0;
    if (!modulePath(nullptr, executable, error)) {
        errors_.showFormatted(IDS_WINDOWS_EXCEPTION, {loadStringTableText(IDS_MODULE_PATH_FAILED)},
                              static_cast<std::int32_t>(error));
        return std::nullopt;
    }
    std::wstring path;
    if (!settingsPathBeside(executable, path)) return std::nullopt;
    LaunchPlan plan = readLaunchPlan(LayeredSettings(path, builtInSettingsText()), executable, elevatedStart_);
    applyApplicationId(plan);
    if (namesMainClass(plan)) return plan;
    // The search never runs: the report tells at least which files were
    // read, and what became of them.
    report_.note([&] { return reportHeading(headingFacts(plan)); });
    writeReport(plan);
    errors_.show(noMainClassText(path));
    return std::nullopt;
}

void LauncherApp::applyApplicationId(const LaunchPlan& plan) {
    // Without the setting Windows groups the windows by executable, as ever.
    if (!plan.applicationId.empty()) setExplicitAppUserModelId(plan.applicationId);
}

void LauncherApp::applyWorkingDirectory(const LaunchPlan& plan) {
    if (!plan.overrideWorkingDir) return;
    const std::wstring& executable = plan.executable;
    const size_t slash = executable.rfind(L'\\');
    if (slash == std::wstring::npos || slash == 0) return;
    SetCurrentDirectoryW(executable.substr(0, slash).c_str());
}

}  // namespace zelt
