#pragma once
// The settings check of a zelt-pack command, told on the standard error.
#include <string>

#include "pack/options.h"

namespace zelt::pack {

// What the settings check finds in the settings, jar and download address
// of `inputs`, printed; false when it found an error. `folder` is the one
// the exe runs from.
bool settingsPass(const PackInputs& inputs, const std::string& folder);

}  // namespace zelt::pack
