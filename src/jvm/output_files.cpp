#include "jvm/output_files.h"

#include "win/environment.h"

namespace zelt {

OutputFiles readOutputFiles(const LayeredSettings& settings) {
    OutputFiles files;
    files.outputFile = expandedEnvironment(settings.read(outputFileKey));
    files.appendOutput = settings.readSwitch(outputAppendSwitch);
    files.errorFile = expandedEnvironment(settings.read(errorFileKey));
    files.appendError = settings.readSwitch(errorAppendSwitch);
    return files;
}

}  // namespace zelt
