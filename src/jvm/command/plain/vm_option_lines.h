#pragma once
// The VM options as the start-up report lists them.
#include <cstddef>
#include <string_view>

#include "base/plain/text.h"

namespace zelt {

// The lines that show the VM options, one each; the class path option is
// shown with its entries one per line, and past `listedEntries` entries only
// counted.
TextList vmOptionLines(const TextList& options, std::size_t listedEntries = 50);

// The options that came from the per-user settings file `file`, as the
// report lists them. Nothing when none did.
TextList userVmParameterLines(std::wstring_view file, const TextList& userOptions);

}  // namespace zelt
