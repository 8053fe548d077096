#pragma once
// The launch plan read from the settings, once, before anything of the launch
// is prepared.
#include <string>

#include "config/plain/launch_plan.h"

namespace zelt {

class LayeredSettings;

// The plan from the layered store of the executable's settings. The
// per-user settings file, when the start uses it, gives "JRE Path" when it
// holds the key, and the user's VM parameters.
LaunchPlan readLaunchPlan(const LayeredSettings& store, const std::wstring& executable, bool elevatedStart);

}  // namespace zelt
