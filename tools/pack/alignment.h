#pragma once
// Resource data, dialog controls, version blocks and sections all begin on a
// boundary: a multiple of `alignment`, a power of two.
#include <cstdint>

namespace zelt::pack {

constexpr std::uint64_t alignedUp(std::uint64_t at, std::uint64_t alignment) { return (at + alignment - 1) & ~(alignment - 1); }

// Dialog controls and version blocks: the next 32-bit boundary.
constexpr std::uint64_t nextDword(std::uint64_t at) { return alignedUp(at, 4); }

}  // namespace zelt::pack
