#include "pack/commands.h"

#include <optional>

#include "common/host_files.h"
#include "common/tool.h"
#include "pack/jar_settings.h"
#include "pack/usage.h"

namespace zelt::pack {

int jarSettingsCommand(const std::vector<std::string>& arguments) {
    std::optional<std::string> builtIn;
    if (arguments.size() == 2) {
        builtIn = tools::readFile(arguments[1]);
        if (!builtIn) return zeltPack.fail(arguments[1] + ": cannot be read");
    }
    const std::string& output = arguments[0];
    if (!tools::writeFile(output, builtInSettingsForJar(builtIn))) return zeltPack.fail(output + ": cannot be written");
    return tools::succeeded;
}

}  // namespace zelt::pack
