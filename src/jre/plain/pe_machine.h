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
inline constexpr std::uint16_t machineArm64 = 0xAA64;

// Whether a JVM library built for `library` goes to the paired launcher built
// for `pair` rather than to this launcher, built for `own`: only a library of
// another machine than this launcher's, and only to a pair of that machine,
// so that two launchers never hand a runtime back and forth. A library whose
// header cannot be read stays here; a pair whose header cannot be read is
// started all the same, and its start then tells what is wrong with it.
bool handsOverToPair(std::optional<std::uint16_t> library, std::optional<std::uint16_t> pair, std::uint16_t own);

}  // namespace zelt
