#pragma once
// Which jvm.dll of a runtime folder the launcher loads.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zelt {

// From "JVM Type": which VM of a runtime is acceptable, in which order.
enum class JvmType : std::int32_t {
    Default,      // any VM, the client VM first
    Server,       // only the server VM
    FavorServer,  // the server VM first, any other VM if there is none
};

// Exactly "server" or "favor_server" (case-sensitive); anything else is Default.
JvmType jvmTypeFromSetting(std::wstring_view text);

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
