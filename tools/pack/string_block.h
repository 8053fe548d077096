#pragma once
// A block of the string table: the texts of 16 string ids, each a count of
// UTF-16 units followed by the units (no terminator). Block n holds the ids
// 16 (n - 1) to 16 n - 1.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zelt::pack {

using StringBlock = std::array<std::u16string, 16>;

// The block's texts; those the data is too short for are empty.
StringBlock readStringBlock(std::string_view data);
std::string writeStringBlock(const StringBlock& block);

// The block that holds `id`, and its place in it.
constexpr std::uint32_t stringBlockOf(std::uint32_t id) { return id / 16 + 1; }
constexpr std::size_t stringIndexOf(std::uint32_t id) { return id % 16; }

}  // namespace zelt::pack
