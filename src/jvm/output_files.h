#pragma once
// Where the Java program's standard output and error go: "Output File" and
// "Error File", with their "Append" switches.
#include <string>

#include "config/layered_settings.h"

namespace zelt {

struct OutputFiles {
    std::wstring outputFile;  // empty: standard output stays as it is
    bool appendOutput = false;
    std::wstring errorFile;  // empty: standard error stays as it is
    bool appendError = false;
};

// The files with their environment references expanded; their time stamps
// are expanded when the streams are redirected.
OutputFiles readOutputFiles(const LayeredSettings& settings);

}  // namespace zelt
