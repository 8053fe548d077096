#pragma once
// An .ico file as the resources of an executable: each image an RT_ICON,
// numbered from 1, and one RT_GROUP_ICON that lists them, as the resource
// compiler writes them.
#include <cstdint>
#include <string_view>
#include <vector>

#include "pack/resource_tree.h"

namespace zelt::pack {

// The icon group `groupId` and its images, all in `language`. A problem when
// the file is no icon file or an image lies outside it.
Outcome<std::vector<Resource>> iconResources(std::string_view ico, std::uint32_t groupId, std::uint16_t language);

// `resources` with every icon image and the group `groupId` replaced by `icon`.
std::vector<Resource> withIcon(std::vector<Resource> resources, std::vector<Resource> icon, std::uint32_t groupId);

}  // namespace zelt::pack
