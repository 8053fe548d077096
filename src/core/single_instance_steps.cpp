// The launch's single-instance steps: deciding whether this start is the
// primary, and a secondary's wait for its answer.
#include "config/builtin_settings_text.h"
#include "config/layered_settings.h"
#include "config/settings_path.h"
#include "config/switch_keys.h"
#include "core/launcher_app.h"

namespace zelt {

bool LauncherApp::setupSingleInstance() {
    std::wstring executable;
    std::wstring settingsPath;
    if (!executablePath(executable) || !settingsPathBeside(executable, settingsPath)) return false;
    // Read again here rather than taken from the loaded settings: these two
    // decide before anything else of the launch is prepared.
    const LayeredSettings settings(settingsPath, builtInSettingsText());
    if (readSwitch(settings, applicationTypeSwitch)) return true;
    if (!readSwitch(settings, singleInstanceSwitch)) return true;
    const bool keepWorkersAttached = settings_.vendors.allowIbm && settings_.vendors.favourIbm;
    return instance_.setup(executable, arguments_, settings_.mainClass, keepWorkersAttached);
}

int LauncherApp::waitForPrimary() { return instance_.waitForPrimary(); }

}  // namespace zelt
