// Launch steps that this build does not have yet. Steps whose absence would
// change the outcome fail the launch with a message instead of pretending to
// succeed; the cosmetic ones leave things as they are.
#include "core/launcher_app.h"

namespace zelt {

bool LauncherApp::setupSingleInstance() { return true; }
int LauncherApp::runPairProduct() { return notBuiltYet(L"hand over to its paired launcher") ? 0 : -1; }
int LauncherApp::waitForPrimary() { return notBuiltYet(L"hand over to a running instance") ? 0 : -1; }
bool LauncherApp::startSplash() { return true; }
void LauncherApp::redirectStandardStreams() {}
void LauncherApp::handleUncaughtException() {}

}  // namespace zelt
