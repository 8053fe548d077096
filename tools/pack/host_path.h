#pragma once
// zelt-pack's UTF-8 paths as the build machine's, through the tools' common
// part (common/host_path.h), named as its own.
#include "common/host_path.h"

namespace zelt::pack {

using tools::pathOf;
using tools::utf8Of;

}  // namespace zelt::pack
