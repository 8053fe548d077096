#pragma once
// The resources of a PE image as its .rsrc section holds them: a tree of
// type, name and language, each leaf a block of bytes. Read from a section
// and written into a new one, never trusting a count or offset it reads.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/outcome.h"

namespace zelt::pack {

using tools::Outcome;

// A type, name or language: a number, or a name (UTF-16 units) when `name`
// is not empty.
struct ResourceKey {
    std::uint32_t id = 0;
    std::u16string name;

    static ResourceKey number(std::uint32_t id) { return {id, {}}; }
    static ResourceKey named(std::u16string name) { return {0, std::move(name)}; }

    bool operator==(const ResourceKey&) const = default;
};

struct Resource {
    ResourceKey type;
    ResourceKey name;
    std::uint16_t language = 0;
    std::uint32_t codePage = 0;
    std::string data;
};

inline constexpr std::uint32_t rtIcon = 3;
inline constexpr std::uint32_t rtString = 6;
inline constexpr std::uint32_t rtDialog = 5;
inline constexpr std::uint32_t rtGroupIcon = 14;
inline constexpr std::uint32_t rtVersion = 16;
inline constexpr std::uint32_t rtManifest = 24;

// The resources of a section whose first byte is at `sectionRva`, in the
// order of the tree. A problem when the tree leaves the section, loops or
// is deeper than three levels.
Outcome<std::vector<Resource>> readResourceSection(std::string_view section, std::uint32_t sectionRva);

// A section for `sectionRva` holding `resources`, entries sorted as Windows
// looks them up (names before numbers, each in order).
std::string writeResourceSection(std::vector<Resource> resources, std::uint32_t sectionRva);

// The first resource of this type and number, or nullptr.
const Resource* findResource(const std::vector<Resource>& resources, std::uint32_t type, std::uint32_t id);

}  // namespace zelt::pack
