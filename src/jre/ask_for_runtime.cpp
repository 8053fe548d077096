// The last step of the runtime search: ask the user for a runtime folder and
// remember the answer, so that the next start finds it in the configured path.
#include <string>

#include "config/per_user_settings.h"
#include "config/setting_sections.h"
#include "config/settings_file.h"
#include "core/launcher_app.h"
#include "base/message_format.h"
#include "jre/runtime_not_found_dialog.h"
#include "resource_ids.h"
#include "win/string_table.h"

namespace zelt {

namespace {

constexpr std::wstring_view jrePathKey = L"JRE Path";

void writeJrePath(const std::wstring& file, const std::wstring& folder) {
    if (file.empty()) return;
    // A failed write only means the user is asked again next time.
    SettingsFile(file).writeString(runtimeSection, jrePathKey, folder);
}

// A service has no user of its own to remember the folder for, and an elevated
// start reads no per-user file, so for both it goes into the settings files;
// anyone else keeps it in the per-user files.
void rememberRuntimeFolder(LauncherApp& app, const std::wstring& folder) {
    std::wstring settingsFile;
    if (!app.settingsFilePath(settingsFile)) return;
    const LauncherSettings& settings = app.settings();
    if (settings.isService || app.elevatedStart()) {
        writeJrePath(settingsFile, folder);
        std::wstring pairFile;
        if (pairSettingsFilePath(settings.pairProduct, pairFile)) writeJrePath(pairFile, folder);
    } else {
        writeJrePath(app.ownPerUserSettingsPath(true), folder);
        writeJrePath(app.pairPerUserSettingsPath(), folder);
    }
}

}  // namespace

bool LauncherApp::askForRuntime() {
    const unsigned format = settings_.jvmType == JvmType::Server ? IDS_JRE_NOT_FOUND_SERVER : IDS_JRE_NOT_FOUND;
    const std::wstring required = settings_.versionRange.describe(loadStringTableText);
    RuntimeNotFoundDialog dialog(formatMessage(loadStringTableText(format), {required}), settings_.jvmType,
                                 [this](HWND owner) { return showReportOnDemand(owner); });
    if (dialog.show(GetActiveWindow()) != IDOK) return false;

    jvmLibraryPath_ = dialog.chosenLibrary();
    checkJvmMachine();
    rememberRuntimeFolder(*this, dialog.chosenFolder());
    return true;
}

}  // namespace zelt
