#include "pack/commands.h"

#include <cstdio>

#include "common/host_files.h"
#include "common/tool.h"
#include "pack/resource_listing.h"
#include "pack/usage.h"

namespace zelt::pack {

int listCommand(const std::string& path) {
    const auto image = tools::readFile(path);
    if (!image) return zeltPack.fail(path + ": cannot be read");
    const auto listing = resourceListing(*image);
    if (!listing.ok()) return zeltPack.fail(path + ": " + listing.problem);
    std::fwrite(listing.value.data(), 1, listing.value.size(), stdout);
    return tools::succeeded;
}

}  // namespace zelt::pack
