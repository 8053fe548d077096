#include "pack/commands.h"

#include <optional>

#include "common/host_files.h"
#include "common/tool.h"
#include "pack/bundled_runtime.h"
#include "pack/jar_settings.h"
#include "pack/usage.h"

namespace zelt::pack {
namespace {

// OUTPUT [FILE]: the built-in settings FILE (or none) as `packed` writes them.
int writeSettings(const std::vector<std::string>& arguments, std::string (*packed)(const std::optional<std::string>&)) {
    std::optional<std::string> builtIn;
    if (arguments.size() == 2) {
        builtIn = tools::readFile(arguments[1]);
        if (!builtIn) return zeltPack.fail(arguments[1] + ": cannot be read");
    }
    const std::string& output = arguments[0];
    if (!tools::writeFile(output, packed(builtIn))) return zeltPack.fail(output + ": cannot be written");
    return tools::succeeded;
}

}  // namespace

int jarSettingsCommand(const std::vector<std::string>& arguments) {
    return writeSettings(arguments, builtInSettingsForJar);
}

int runtimeSettingsCommand(const std::vector<std::string>& arguments) {
    return writeSettings(arguments, builtInSettingsForRuntime);
}

}  // namespace zelt::pack
