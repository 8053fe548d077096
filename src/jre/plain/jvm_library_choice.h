#pragma once
// Which jvm.dll of a runtime folder the launcher loads.
#include <functional>
#include <string>
#include <string_view>

#include "config/plain/jvm_type.h"

namespace zelt {

// Tells whether a file or folder of that full path exists.
using PathExistsTest = std::function<bool(const std::wstring&)>;

struct JvmLibraryChoice {
    std::wstring path;  // empty when the runtime holds no acceptable VM
    bool hasServerJvm = false;
};

// Chooses the JVM library of the runtime folder home (ending with "\") for
// type: the first of its known locations under "bin" that exists. The path
// is home followed by the location, not normalised further.
JvmLibraryChoice chooseJvmLibrary(std::wstring_view home, JvmType type, const PathExistsTest& exists);

}  // namespace zelt
