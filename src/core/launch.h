#pragma once
// What init finds, for run: the values that the launch's steps hand on.
#include <optional>

#include "base/plain/command_line.h"
#include "base/plain/text.h"
#include "config/plain/launch_plan.h"
#include "jre/runtime_locator.h"

namespace zelt {

struct Launch {
    LaunchPlan plan;
    // The command line's, for the Java program.
    TextList arguments;
    // Decided once single instance needed it (second starts reach its
    // secondaryMain); otherwise the VM command decides it.
    std::optional<MainClass> mainClass;
    // For a start that goes on to a run of its own.
    std::optional<RuntimeChoice> runtime;
    // A service's --install-service, --uninstall-service, --start-service
    // or --stop-service: run instead of the program.
    ServiceCommand serviceCommand = ServiceCommand::None;
};

}  // namespace zelt
