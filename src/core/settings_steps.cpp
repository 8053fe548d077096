// The launch's settings steps: reading the settings once, and the working
// directory they may ask for.
#include "base/message_format.h"
#include "config/builtin_settings_text.h"
#include "config/settings_path.h"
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

bool LauncherApp::loadSettings() {
    const auto timer = report_.phase(L"reading the settings");
    DWORD error = 0;
    if (!modulePath(nullptr, executable_, error)) {
        errors_.showFormatted(IDS_WINDOWS_EXCEPTION, {loadStringTableText(IDS_MODULE_PATH_FAILED)},
                              static_cast<std::int32_t>(error));
        return false;
    }
    std::wstring path;
    if (!settingsPathBeside(executable_, path)) return false;
    const LayeredSettings& store = settingsStore_.emplace(path, builtInSettingsText());
    const bool read = readLauncherSettings(store, executable_, elevatedStart_, settings_);
    applyApplicationId();
    if (read) return true;
    // The search never runs: the report tells at least which files were
    // read, and what became of them.
    report_.note([&] { return reportHeading(); });
    writeReport();
    errors_.show(noMainClassText(path));
    return false;
}

void LauncherApp::applyApplicationId() {
    // Without the setting Windows groups the windows by executable, as ever.
    if (!settings_.applicationId.empty()) setExplicitAppUserModelId(settings_.applicationId);
}

void LauncherApp::applyWorkingDirectory() {
    if (!settings_.overrideWorkingDir) return;
    const size_t slash = executable_.rfind(L'\\');
    if (slash == std::wstring::npos || slash == 0) return;
    SetCurrentDirectoryW(executable_.substr(0, slash).c_str());
}

}  // namespace zelt
