#include "pack/settings_pass.h"

#include <cstdio>
#include <vector>

#include "base/plain/unicode.h"
#include "config/plain/settings_schema.h"
#include "pack/bundled_runtime.h"
#include "pack/settings_bytes.h"
#include "pack/settings_check.h"

namespace zelt::pack {
namespace {

// Each finding on the standard error, as "file:line: error: text" or a
// warning; false when one is an error.
bool report(const std::vector<SettingsFinding>& findings) {
    bool anyError = false;
    for (const auto& f : findings) {
        const std::string where = f.line > 0 ? f.file + ":" + std::to_string(f.line) : f.file;
        std::fprintf(stderr, "%s: %s: %s\n", where.c_str(), f.isError ? "error" : "warning", f.text.c_str());
        anyError = anyError || f.isError;
    }
    return !anyError;
}

}  // namespace

bool settingsPass(const PackInputs& inputs, const std::string& folder) {
    SettingsCheckInput check;
    check.folder = folder;
    if (inputs.request.builtInSettings) check.builtIn = SettingsLayer{inputs.settingsPath, *inputs.request.builtInSettings};
    if (!inputs.besideSettingsPath.empty()) check.file = SettingsLayer{inputs.besideSettingsPath, inputs.besideSettings};
    if (inputs.request.jar) {
        check.jar = *inputs.request.jar;
        check.jarName = inputs.jarPath;
    }
    if (const auto& url = inputs.request.downloadUrl) check.downloadUrl = toUtf8(std::wstring(url->begin(), url->end()));
    if (!inputs.runtimeFolder.empty()) {
        check.runtime.folder = inputs.runtimeFolder;
        check.runtime.machines = inputs.machines;
        // A pair hands a runtime of the other processor to its twin.
        const auto pair = inputs.machines.size() == 1 ? pairMachine(inputs.machines[0]) : std::nullopt;
        if (pair && inputs.request.builtInSettings && namesKey(*inputs.request.builtInSettings, pairProductKey)) {
            check.runtime.machines.push_back(*pair);
        }
    }
    check.strict = inputs.strict;
    return report(checkSettings(check));
}

}  // namespace zelt::pack
