#pragma once
// The resources that an application's build sets, as text, one fact a line,
// so that two executables' can be compared: the icon group and its images,
// the version record, the manifest, the string table, the download address
// and the built-in settings.
#include <string>
#include <string_view>

#include "common/outcome.h"
#include "pack/resource_tree.h"

namespace zelt::pack {

// The resources of a PE image, read from its resource section.
tools::Outcome<std::vector<Resource>> imageResources(std::string_view image);

tools::Outcome<std::string> resourceListing(std::string_view image);

}  // namespace zelt::pack
