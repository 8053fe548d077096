// Launch steps that this build does not have yet. A step whose absence would
// change what the application does fails the launch with a message instead of
// pretending to succeed; the cosmetic ones leave things as they are.
#include "config/builtin_settings_text.h"
#include "config/layered_settings.h"
#include "config/switch_keys.h"
#include "core/launcher_app.h"

namespace zelt {

// No splash window yet: the launch goes on without one, as it does when the
// splash cannot be shown.
bool LauncherApp::startSplash() { return true; }

bool LauncherApp::checkStreamRedirection() {
    if (settings_.outputFile.empty() && settings_.errorFile.empty()) return true;
    return notBuiltYet(L"send the Java program's output to a file");
}
void LauncherApp::redirectStandardStreams() {}

// No exception dialog yet: the exception stays pending and the VM prints it,
// as it does without "Failure Check".
void LauncherApp::handleUncaughtException() {}

}  // namespace zelt
