#pragma once
// Where the Java program's standard output and error go, as the streams are
// redirected: "Output File" and "Error File" with their environment
// references expanded.
#include "config/plain/launch_plan.h"

namespace zelt {

// The files with their environment references expanded; their time stamps
// are expanded when the streams are redirected.
OutputFiles expandedOutputFiles(const OutputFiles& written);

}  // namespace zelt
