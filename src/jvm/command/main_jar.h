#pragma once
// The main jar of a launch as java -jar reads it, before the VM exists: its
// manifest names the main class when the settings name none.
#include <optional>

#include "config/plain/launch_plan.h"
#include "report/startup_report.h"
#include "win/error_box.h"

namespace zelt {

// The main class that the program starts with: the one the settings name,
// or, with a main jar and no "Main Class", the one the jar's manifest names
// (Main-Class). Nothing after a message that names the jar: it cannot be
// read, or names no main class.
std::optional<MainClass> decideMainClass(const LaunchPlan& plan, StartupReport& report, const ErrorBox& errors);

}  // namespace zelt
