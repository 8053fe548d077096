#include "jvm/output_files.h"

#include "config/setting_sections.h"
#include "config/switch_keys.h"
#include "win/environment.h"

namespace zelt {

OutputFiles readOutputFiles(const LayeredSettings& settings) {
    OutputFiles files;
    files.outputFile = expandedEnvironment(settings.getString(applicationSection, L"Output File"));
    files.appendOutput = readSwitch(settings, outputAppendSwitch);
    files.errorFile = expandedEnvironment(settings.getString(applicationSection, L"Error File"));
    files.appendError = readSwitch(settings, errorAppendSwitch);
    return files;
}

}  // namespace zelt
