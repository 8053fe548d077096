#pragma once
// "JVM Type": which VM of a runtime the application accepts.
#include <cstdint>
#include <string_view>

namespace zelt {

// Which VM of a runtime is acceptable, in which order.
enum class JvmType : std::int32_t {
    Default,      // any VM, the client VM first
    Server,       // only the server VM
    FavorServer,  // the server VM first, any other VM if there is none
};

// Exactly "server" or "favor_server" (case-sensitive); anything else is Default.
JvmType jvmTypeFromSetting(std::wstring_view text);

}  // namespace zelt
