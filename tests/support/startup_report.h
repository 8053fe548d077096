// The launcher's start-up report (ZELT_DIAGNOSE) as a test reads it: its
// lines, and a signal that a start has reached a step, for instance that a
// second start of a single-instance application is waiting for its answer.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelt::test {

// The variable that makes a launch write its start-up report to `path`, for
// LaunchOptions::setEnvironment.
std::pair<std::wstring, std::wstring> startupReportAt(const std::wstring& path);

// The report at `path` has a line that contains `text` (UTF-8). A report is
// rewritten as a start goes on, so a missing line may still come.
bool startupReportSays(const std::wstring& path, std::string_view text);

// Waits (kUiTimeout at most) until the report says `text`.
bool waitForStartupReport(const std::wstring& path, std::string_view text);

// The lines of a start-up report file: UTF-8 after a byte-order mark, CR LF
// after each line. None without a file.
std::vector<std::string> startupReportLines(const std::optional<std::string>& text);
// Whether one of the lines holds `expected`; a failure lists them all.
::testing::AssertionResult containsLine(const std::vector<std::string>& lines, const std::string& expected);

}  // namespace zelt::test
