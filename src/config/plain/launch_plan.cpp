#include "config/plain/launch_plan.h"

namespace zelt {

bool namesMainClass(const LaunchPlan& plan) {
    return !plan.mainClass.name.empty() || !plan.mainClass.module.empty() || !plan.mainJar.empty();
}

}  // namespace zelt
