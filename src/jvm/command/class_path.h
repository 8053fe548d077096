#pragma once
// The class path the VM is given: the entries of "Class Path", expanded and
// with their wildcards matched, relative ones beside the executable.
#include <string>

#include "config/plain/launch_plan.h"

namespace zelt {

// The class path, each entry followed by ";"; empty when it has no entry.
// The main jar comes first, then, with "Embedded Jar", the executable (once,
// when it is the main jar itself).
std::wstring assembleClassPath(const VmSettings& settings, const std::wstring& executable,
                               const std::wstring& mainJar);

}  // namespace zelt
