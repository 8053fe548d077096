#pragma once
#include <string_view>

namespace zelt {

// The bytes of a resource of this executable, of a type of its own; empty
// when it carries none. They stay valid as long as the process runs.
std::string_view resourceData(unsigned id, unsigned type);

}  // namespace zelt
