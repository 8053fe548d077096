#pragma once
// The block that the instances of one single-instance application share: a
// 2092-byte paging-file mapping, little-endian whatever the machine, so that
// the 32-bit and 64-bit launchers read it alike.
//
//   offset  0  id of the primary's listener thread
//   offset  4  process id of the primary
//   offset  8  id of the registered hand-off message
//   offset 12  argument block, 1040 bytes, written by each secondary
//   offset 1052  1040 bytes, reserved, stay zero
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/plain/text.h"

namespace zelt {

inline constexpr std::size_t instanceBlockSize = 2092;
inline constexpr std::size_t listenerThreadOffset = 0;
inline constexpr std::size_t primaryProcessOffset = 4;
inline constexpr std::size_t handOffMessageOffset = 8;
inline constexpr std::size_t argumentBlockOffset = 12;
inline constexpr std::size_t argumentBlockSize = 1040;

using InstanceBlock = std::span<std::uint8_t, instanceBlockSize>;
using ArgumentBlock = std::span<std::uint8_t, argumentBlockSize>;
using ConstArgumentBlock = std::span<const std::uint8_t, argumentBlockSize>;

// The names of the shared objects: the executable's path with every "\"
// made "_". Kernel object names are case-sensitive, so two spellings of one
// path are two applications.
std::wstring instanceNameOf(std::wstring_view executablePath);

// Bytes the list takes in the block: each argument's UTF-16 units and one
// zero unit, then one more zero unit that ends the list.
std::size_t argumentBlockBytes(const TextList& arguments);
bool fitsArgumentBlock(const TextList& arguments);

// Zeroes the block and writes the list; false (block untouched) when the
// list does not fit.
bool writeArgumentBlock(const TextList& arguments, ArgumentBlock block);

// The list as a primary reads it: texts up to the first empty one. An empty
// block gives one empty text. A block without an end (written by no launcher
// of ours) ends where the block ends.
TextList readArgumentBlock(ConstArgumentBlock block);

std::uint32_t readBlockField(std::span<const std::uint8_t, instanceBlockSize> block, std::size_t offset);
void writeBlockField(InstanceBlock block, std::size_t offset, std::uint32_t value);

}  // namespace zelt
