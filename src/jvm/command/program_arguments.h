#pragma once
// "Cmd": program arguments of the settings, which the Java program gets
// after those of the command line.
#include <string>

#include "base/plain/text.h"

namespace zelt {

// The arguments of "Cmd" as written, expanded and split as the command line
// is; empty ones are left out.
TextList extraProgramArguments(const std::wstring& cmd);

}  // namespace zelt
