#pragma once
// The main jar of a launch as java -jar reads it, before the VM exists: its
// manifest names the main class when the settings name none.
#include "config/launcher_settings.h"
#include "report/startup_report.h"
#include "win/error_box.h"

namespace zelt {

// With a main jar and no "Main Class", takes the main class from the jar's
// manifest (Main-Class). False after a message that names the jar: it cannot
// be read, or names no main class.
bool readMainClassFromJar(LauncherSettings& settings, StartupReport& report, const ErrorBox& errors);

}  // namespace zelt
