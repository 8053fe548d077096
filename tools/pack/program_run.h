#pragma once
// Another program of the build machine run to its end, what it wrote on its
// standard output and error kept: wixl tells of an attribute it dropped on
// its standard error alone, and still exits with 0.
#include <string>
#include <vector>

namespace zelt::pack {

struct ProgramRun {
    bool started = false;
    int exitCode = -1;
    std::string output;  // its standard output and error, as they came
};

// Runs `program` (looked up on PATH) with `arguments`, no shell between.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace zelt::pack
