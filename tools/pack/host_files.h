#pragma once
// zelt-pack reads and writes the build machine's files through the tools'
// common part (common/host_files.h), by the UTF-8 paths its command line
// gives, and names those functions as its own.
#include "common/host_files.h"

namespace zelt::pack {

using tools::readFile;
using tools::writeFile;

}  // namespace zelt::pack
