#pragma once
// The execution level that an application manifest asks Windows for, read
// from and written into the manifest's own text.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zelt {

// Where the value of the level attribute of the first requestedExecutionLevel
// element lies in the manifest (outside comments), and what it says.
struct ExecutionLevelValue {
    std::size_t at = 0;
    std::string_view value;
};

std::optional<ExecutionLevelValue> requestedExecutionLevel(std::string_view manifest);

// Whether Windows starts the executable elevated or asks for it: the level
// is highestAvailable or requireAdministrator. A manifest without a level
// runs as its invoker, as Windows runs it.
bool manifestAsksForElevation(std::string_view manifest);

// The manifest with its level replaced by `level`, every other byte kept;
// nothing when it names no level to replace.
std::optional<std::string> manifestWithExecutionLevel(std::string_view manifest, std::string_view level);

}  // namespace zelt
