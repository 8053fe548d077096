// The launch's single-instance steps: deciding whether this start is the
// primary, and a secondary's wait for its answer.
#include "config/layered_settings.h"
#include "config/switch_keys.h"
#include "core/launcher_app.h"

namespace zelt {

bool LauncherApp::setupSingleInstance() {
    std::wstring executable;
    if (!executablePath(executable)) return false;
    // Asked of the file here rather than kept in the loaded settings: these
    // two decide before anything else of the launch is prepared.
    const LayeredSettings& settings = *settingsStore_;
    if (readSwitch(settings, applicationTypeSwitch)) return true;
    if (!readSwitch(settings, singleInstanceSwitch)) return true;
    const bool keepWorkersAttached = settings_.vendors.allowIbm && settings_.vendors.favourIbm;
    return instance_.setup(executable, arguments_, settings_.mainClass, keepWorkersAttached,
                           [this] { writeWaitingReport(); });
}

int LauncherApp::waitForPrimary() { return instance_.waitForPrimary(); }

}  // namespace zelt
