// The launch's single-instance step: whether this start is the primary, or
// a secondary that hands its arguments over and waits for the answer.
#include "core/launcher_app.h"

namespace zelt {

bool LauncherApp::setupSingleInstance(const Launch& launch) {
    const LaunchPlan& plan = launch.plan;
    // The listener keeps it for the whole launch: what the report needs
    // goes with it.
    auto waiting = [this, facts = headingFacts(plan), perUserFile = plan.perUser.own.file] {
        writeWaitingReport(facts, perUserFile);
    };
    return instance_.setup(plan.executable, launch.arguments, launch.mainClass->name,
                           keepsThreadsAttached(plan.runtime.vendors), std::move(waiting));
}

}  // namespace zelt
