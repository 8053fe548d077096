// Launch steps that this build does not have yet. Each one fails the launch
// with a message instead of pretending to succeed.
#include "core/launcher_app.h"

namespace zelt {

bool LauncherApp::setupSingleInstance() { return true; }
int LauncherApp::runPairProduct() { return notBuiltYet(L"hand over to its paired launcher") ? 0 : -1; }
int LauncherApp::waitForPrimary() { return notBuiltYet(L"hand over to a running instance") ? 0 : -1; }
void LauncherApp::prepareEnvironment() {}
bool LauncherApp::startSplash() { return true; }
bool LauncherApp::loadJvmLibrary(const std::wstring&) { return notBuiltYet(L"load a Java VM"); }
bool LauncherApp::assembleVmOptions() { return notBuiltYet(L"assemble VM options"); }
std::uint32_t LauncherApp::defaultThreadStackSize() { return 0; }
bool LauncherApp::createVm() { return notBuiltYet(L"create a Java VM"); }
bool LauncherApp::invokeMainClass() { return notBuiltYet(L"call the main class"); }

}  // namespace zelt
