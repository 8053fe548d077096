#pragma once
// Text of the start-up report (ZELT_DIAGNOSE): plain formatting, free of any
// Windows call.
#include <chrono>
#include <string>
#include <string_view>

#include "core/text.h"

namespace zelt {

// UTF-8 of UTF-16 text; a lone surrogate becomes U+FFFD.
std::string toUtf8(std::wstring_view text);

// The report as a file: a UTF-8 byte-order mark (so that every editor reads
// it as UTF-8), then each line followed by CR LF.
std::string reportFileText(const TextList& lines);

// The lines that show the VM options, one each; the class path option is
// shown with its entries one per line, and past `listedEntries` entries only
// counted.
TextList vmOptionLines(const TextList& options, std::size_t listedEntries = 50);

// "12 ms" for a phase's duration.
std::wstring durationText(std::chrono::steady_clock::duration duration);

// "(none)" for an empty setting, the text itself otherwise.
std::wstring settingText(std::wstring_view text);

}  // namespace zelt
