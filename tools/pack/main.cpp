// zelt-pack: an application's executable made from a prebuilt launcher, no
// compiler needed. Run without arguments for its usage.
#include <algorithm>
#include <string>
#include <vector>

#include "common/arguments.h"
#include "common/tool.h"
#include "pack/commands.h"
#include "pack/usage.h"

int zelt::tools::runTool(std::vector<std::string> arguments) {
    using namespace zelt::pack;
    if (isCommand(arguments, "--list", 1)) return listCommand(arguments[1]);
    if (!arguments.empty() && arguments[0] == "--installer") {
        return installerCommand({arguments.begin() + 1, arguments.end()});
    }
    if (!arguments.empty() && arguments[0] == "--check") return checkCommand({arguments.begin() + 1, arguments.end()});
    if (isCommand(arguments, "--jar-settings", 1) || isCommand(arguments, "--jar-settings", 2)) {
        return jarSettingsCommand({arguments.begin() + 1, arguments.end()});
    }
    if (isCommand(arguments, "--runtime-settings", 1) || isCommand(arguments, "--runtime-settings", 2)) {
        return runtimeSettingsCommand({arguments.begin() + 1, arguments.end()});
    }
    // The one option without a value; the others come in pairs.
    const auto strictFlag = std::find(arguments.begin(), arguments.end(), "--strict");
    const bool strict = strictFlag != arguments.end() && strictFlag - arguments.begin() >= 2;
    if (strict) arguments.erase(strictFlag);
    if (arguments.size() < 2 || arguments[0].rfind("--", 0) == 0 || arguments.size() % 2 != 0) return zeltPack.misuse();
    return packCommand(arguments, strict);
}
