#pragma once

namespace zelt {

// Whether this process runs with an elevated token (administrator rights
// granted through elevation); false when that cannot be told.
bool processIsElevated();

}  // namespace zelt
