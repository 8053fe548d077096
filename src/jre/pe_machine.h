#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

namespace zelt {

// The Machine field of a PE image's file header, or nothing when the bytes
// are no PE image. Every read is bounded by size, so a short file, a bad
// e_lfanew or offsets past the end yield nothing instead of a crash.
std::optional<std::uint16_t> peMachine(const unsigned char* data, std::size_t size);

inline constexpr std::uint16_t machineI386 = 0x014C;
inline constexpr std::uint16_t machineAmd64 = 0x8664;

}  // namespace zelt
