// Launch steps that this build does not have yet. A step whose absence would
// change what the application does fails the launch with a message instead of
// pretending to succeed; the cosmetic ones leave things as they are.
#include "config/builtin_settings_text.h"
#include "config/layered_settings.h"
#include "config/switch_keys.h"
#include "core/launcher_app.h"

namespace zelt {

bool LauncherApp::setupSingleInstance() {
    std::wstring path;
    if (settings_.isService || !settingsFilePath(path)) return true;
    const LayeredSettings settings(path, builtInSettingsText());
    if (!readSwitch(settings, singleInstanceSwitch)) return true;
    return notBuiltYet(L"run as a single instance");
}

int LauncherApp::runPairProduct() { return notBuiltYet(L"hand over to its paired launcher") ? 0 : -1; }
int LauncherApp::waitForPrimary() { return notBuiltYet(L"hand over to a running instance") ? 0 : -1; }

}  // namespace zelt
