#pragma once
// The version record (VS_VERSIONINFO) as a tree of blocks, each a key, a
// value and blocks of its own, read and written as the resource compiler
// lays them out.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/outcome.h"

namespace zelt::pack {

using tools::Outcome;

struct VersionBlock {
    std::u16string key;
    std::uint16_t type = 0;         // 1: the value is text
    std::uint16_t valueLength = 0;  // in characters for text, in bytes otherwise
    std::string value;
    std::vector<VersionBlock> children;
};

Outcome<VersionBlock> readVersionRecord(std::string_view data);
std::string writeVersionRecord(const VersionBlock& record);

// The texts of the first string table ("CompanyName", ...), in order.
std::vector<std::pair<std::u16string, std::u16string>> versionStrings(const VersionBlock& record);

// Sets a text of the first string table, adding it (and the table) when missing.
void setVersionString(VersionBlock& record, std::u16string_view key, std::u16string_view value);

// The file and product versions of the fixed part, four numbers each.
void setVersionNumbers(VersionBlock& record, const std::array<std::uint16_t, 4>& numbers);
std::array<std::uint16_t, 4> fileVersionNumbers(const VersionBlock& record);
std::array<std::uint16_t, 4> productVersionNumbers(const VersionBlock& record);

// "1.2" -> {1, 2, 0, 0}: one to four numbers, each at most 65535; false
// when `text` is no such version.
bool parseVersionNumbers(std::string_view text, std::array<std::uint16_t, 4>& numbers);

// The same numbers at the start of a version as Java builds write it, with a
// qualifier after them ("1.0.0-SNAPSHOT" -> {1, 0, 0, 0}, "2.1-beta3",
// "4.3.2.RELEASE"): one that begins with a letter, "-", "+", "_", "~" or "."
// and a letter, and holds letters, digits and those signs only. False when
// `text` does not begin with such numbers or its qualifier is no such text.
bool parseQualifiedVersion(std::string_view text, std::array<std::uint16_t, 4>& numbers);

}  // namespace zelt::pack
