#pragma once
// Appends lines to the report file (format in report_format.h). The file is
// named by the environment variable ZELT_TESTJVM_REPORT or, when that is not
// set, by the VM option -Dzelt.test.report=PATH; lines written before the
// option is seen are kept and written once the path is known. Every line is
// written with its own open-append-close, so it is on disk at once and
// several threads may report. Without a path nothing is written.
#include <cstdint>
#include <string>
#include <string_view>

namespace zelt::testjvm {

void useReportPathFromOption(std::string_view ansiPath);

void report(std::string_view key, std::string_view asciiValue);
void reportNumber(std::string_view key, std::int64_t value);
void reportFlag(std::string_view key, bool value);
void reportBytes(std::string_view key, std::string_view bytes);
void reportUnits(std::string_view key, std::u16string_view units);

}  // namespace zelt::testjvm
