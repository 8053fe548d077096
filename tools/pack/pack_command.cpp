#include "pack/commands.h"

#include "common/host_files.h"
#include "common/host_path.h"
#include "common/tool.h"
#include "jre/plain/pe_machine.h"
#include "pack/options.h"
#include "pack/settings_pass.h"
#include "pack/usage.h"

namespace zelt::pack {

using tools::failed;
using tools::succeeded;

int packCommand(const std::vector<std::string>& arguments, bool strict) {
    const std::string& launcherPath = arguments[0];
    const std::string& outputPath = arguments[1];
    PackInputs inputs;
    inputs.strict = strict;
    const auto fileName = tools::pathOf(outputPath).filename().u8string();
    inputs.originalName.assign(fileName.begin(), fileName.end());
    // Options come in pairs: runTool has counted them.
    for (std::size_t i = 2; i + 1 < arguments.size(); i += 2) {
        const std::string problem = takeOption(arguments[i], arguments[i + 1], inputs);
        if (!problem.empty()) return zeltPack.fail(problem);
    }
    PackRequest& request = inputs.request;
    request.versionStrings.emplace_back(u"OriginalFilename", utf16(inputs.originalName));
    request.versionStrings.emplace_back(u"InternalName", utf16(inputs.originalName));
    const auto launcher = tools::readFile(launcherPath);
    if (!launcher) return zeltPack.fail(launcherPath + ": cannot be read");
    inputs.machines = {peMachine(reinterpret_cast<const unsigned char*>(launcher->data()), launcher->size()).value_or(0)};
    const std::string folder = inputs.appFolder.empty() ? folderOfFile(outputPath) : inputs.appFolder;
    if (!settingsPass(inputs, folder)) return failed;
    if (const std::string problem = bundleRuntime(inputs, folder); !problem.empty()) return zeltPack.fail(problem);
    const auto packed = packLauncher(*launcher, request);
    if (!packed.ok()) return zeltPack.fail(outputPath + " was not written: " + packed.problem);
    if (!tools::writeFile(outputPath, packed.value)) return zeltPack.fail(outputPath + ": cannot be written");
    // Where the launcher looks for it: its own path with "ini" for its extension.
    const std::string settingsPath = tools::utf8Of(tools::pathOf(outputPath).replace_extension(".ini"));
    if (inputs.writeSettings && !tools::writeFile(settingsPath, inputs.besideSettings)) {
        return zeltPack.fail(settingsPath + ": cannot be written");
    }
    return succeeded;
}

}  // namespace zelt::pack
