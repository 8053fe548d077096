#pragma once
// The fixed parts of a zip file's records, as the jar reader and the tool
// that appends a jar to an executable both read them.
#include <cstddef>
#include <cstdint>

namespace zelt::zip {

inline constexpr std::uint32_t endSignature = 0x06054b50;
inline constexpr std::uint32_t centralSignature = 0x02014b50;
inline constexpr std::uint32_t localSignature = 0x04034b50;
inline constexpr std::size_t endRecordSize = 22;
inline constexpr std::size_t centralHeaderSize = 46;
inline constexpr std::size_t localHeaderSize = 30;
inline constexpr std::size_t longestComment = 0xFFFF;
// A 32-bit field holding this (a 16-bit one: 0xFFFF) keeps its real value
// in a Zip64 record.
inline constexpr std::uint32_t zip64Marker = 0xFFFFFFFF;

}  // namespace zelt::zip
