// The launch's single-instance step: whether this start is the primary, or
// a secondary that hands its arguments over and waits for the answer.
#include "core/launcher_app.h"
#include "jvm/main_jar.h"

namespace zelt {

bool LauncherApp::setupSingleInstance() {
    // Asked of the file here rather than kept in the loaded settings: these
    // two decide before anything else of the launch is prepared.
    const LayeredSettings& settings = *settingsStore_;
    if (settings.readSwitch(applicationTypeSwitch)) return true;
    if (!settings.readSwitch(singleInstanceSwitch)) return true;
    // Second starts reach the main class's secondaryMain: a main jar must
    // have named it by now.
    if (!readMainClassFromJar(settings_, report_, errors_)) return false;
    return instance_.setup(executable_, arguments_, settings_.mainClass, keepsThreadsAttached(settings_.vendors),
                           [this] { writeWaitingReport(); });
}

}  // namespace zelt
