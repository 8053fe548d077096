#pragma once
// Text of the start-up report (ZELT_DIAGNOSE): plain formatting, free of any
// Windows call.
#include <chrono>
#include <string>
#include <string_view>

#include "base/plain/text.h"

namespace zelt {

// The report as a file: a UTF-8 byte-order mark (so that every editor reads
// it as UTF-8), then each line followed by CR LF.
std::string reportFileText(const TextList& lines);

// "12.3 ms" for a phase's duration.
std::wstring durationText(std::chrono::steady_clock::duration duration);

// "(none)" for an empty setting, the text itself otherwise.
std::wstring settingText(std::wstring_view text);

}  // namespace zelt
