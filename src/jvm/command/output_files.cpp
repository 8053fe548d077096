#include "jvm/command/output_files.h"

#include "win/environment.h"

namespace zelt {

OutputFiles expandedOutputFiles(const OutputFiles& written) {
    OutputFiles files = written;
    files.outputFile = expandedEnvironment(written.outputFile);
    files.errorFile = expandedEnvironment(written.errorFile);
    return files;
}

}  // namespace zelt
