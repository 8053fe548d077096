#pragma once
// The class path the VM is given: the entries of "Class Path", expanded and
// with their wildcards matched, relative ones beside the executable.
#include <string>

#include "config/layered_settings.h"

namespace zelt {

// The class path, each entry followed by ";"; empty when it has no entry.
// With "Embedded Jar" the executable itself comes first.
std::wstring assembleClassPath(const LayeredSettings& settings, const std::wstring& executable);

}  // namespace zelt
