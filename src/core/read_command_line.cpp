#include <windows.h>

#include "base/command_line.h"
#include "core/launcher_app.h"

namespace zelt {

void LauncherApp::readCommandLine() { arguments_ = argumentsFromCommandLine(GetCommandLineW()); }

}  // namespace zelt
