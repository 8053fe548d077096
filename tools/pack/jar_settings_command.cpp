#include "pack/commands.h"

#include <optional>

#include "common/tool.h"
#include "pack/host_files.h"
#include "pack/jar_settings.h"
#include "pack/usage.h"

namespace zelt::pack {

int jarSettingsCommand(const std::vector<std::string>& arguments) {
    std::optional<std::string> builtIn;
    if (arguments.size() == 2) {
        builtIn = readFile(arguments[1]);
        if (!builtIn) return zeltPack.fail(arguments[1] + ": cannot be read");
    }
    const std::string& output = arguments[0];
    if (!writeFile(output, builtInSettingsForJar(builtIn))) return zeltPack.fail(output + ": cannot be written");
    return tools::succeeded;
}

}  // namespace zelt::pack
