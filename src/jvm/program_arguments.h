#pragma once
// "Cmd": program arguments of the settings, which the Java program gets
// after those of the command line.
#include "base/text.h"
#include "config/layered_settings.h"

namespace zelt {

// The arguments, expanded and split as the command line is; empty ones are
// left out.
TextList extraProgramArguments(const LayeredSettings& settings);

}  // namespace zelt
