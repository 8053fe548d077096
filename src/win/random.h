#pragma once
#include <span>

namespace zelt {

// Fills bytes from the system's random number generator; false when it
// gives none.
bool randomBytes(std::span<unsigned char> bytes);

}  // namespace zelt
