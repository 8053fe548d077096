#include "pack/options.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "base/plain/unicode.h"
#include "common/host_files.h"
#include "common/host_path.h"
#include "jre/plain/pe_machine.h"
#include "pack/bundled_runtime.h"
#include "pack/usage.h"
#include "pack/version_record.h"

namespace zelt::pack {
namespace {

// Each taker reads one option's value into the inputs; it returns the
// problem, "" when there is none.
using Taker = std::string (*)(const std::string& option, const std::string& value, PackInputs& inputs);

struct OptionTaker {
    std::string_view name;
    Taker take;
};

constexpr std::pair<std::string_view, std::u16string_view> versionStringKeys[] = {
    {"--product-name", u"ProductName"},
    {"--company", u"CompanyName"},
    {"--description", u"FileDescription"},
    {"--copyright", u"LegalCopyright"},
};

bool isWebAddress(const std::string& url) {
    const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    return scheme && url.find_first_of("\" \t\r\n") == std::string::npos && url.find('\0') == std::string::npos;
}

// The absolute form of a path, for the settings check's folder.
std::string absoluteFolder(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(tools::pathOf(path), error);
    return tools::utf8Of(error ? tools::pathOf(path) : absolute);
}

std::string cannotRead(const std::string& path) { return path + ": cannot be read"; }

// The bytes of the file at `path`, into `bytes` when it can be read.
std::string readInto(const std::string& path, std::optional<std::string>& bytes) {
    auto read = tools::readFile(path);
    if (!read) return cannotRead(path);
    bytes = std::move(read);
    return {};
}

std::string takeIcon(const std::string&, const std::string& value, PackInputs& inputs) {
    return readInto(value, inputs.request.icon);
}

std::string takeBuiltInSettings(const std::string&, const std::string& value, PackInputs& inputs) {
    std::string problem = readInto(value, inputs.request.builtInSettings);
    if (problem.empty()) inputs.settingsPath = value;
    return problem;
}

std::string takeJar(const std::string&, const std::string& value, PackInputs& inputs) {
    std::string problem = readInto(value, inputs.request.jar);
    if (problem.empty()) inputs.jarPath = value;
    return problem;
}

// --ini and --check-settings: the settings file beside the exe.
std::string takeBesideSettings(const std::string& option, const std::string& value, PackInputs& inputs) {
    auto bytes = tools::readFile(value);
    if (!bytes) return cannotRead(value);
    if (!inputs.besideSettingsPath.empty()) return "--ini and --check-settings name the one settings file: give one";
    inputs.besideSettings = std::move(*bytes);
    inputs.besideSettingsPath = value;
    inputs.writeSettings = option == "--ini";
    return {};
}

std::string takeVersion(const std::string&, const std::string& value, PackInputs& inputs) {
    std::array<std::uint16_t, 4> numbers{};
    if (!parseQualifiedVersion(value, numbers)) {
        return "--version is \"" + value +
               "\"; it must be one to four numbers, each at most 65535, and a qualifier after them if you like "
               "(1.0.0-SNAPSHOT, 2.1-beta3) of letters, digits and . - + _ ~";
    }
    inputs.request.version = numbers;
    inputs.request.productVersion = utf16(value);
    return {};
}

std::string takeVersionString(const std::string& option, const std::string& value, PackInputs& inputs) {
    const auto key = std::find_if(std::begin(versionStringKeys), std::end(versionStringKeys),
                                  [&](const auto& entry) { return entry.first == option; });
    inputs.request.versionStrings.emplace_back(key->second, utf16(value));
    return {};
}

std::string takeOriginalName(const std::string&, const std::string& value, PackInputs& inputs) {
    inputs.originalName = value;
    return {};
}

std::string takeExecutionLevel(const std::string&, const std::string& value, PackInputs& inputs) {
    inputs.request.executionLevel = value;
    return {};
}

std::string takeDownloadUrl(const std::string&, const std::string& value, PackInputs& inputs) {
    if (!isWebAddress(value)) return "--download-url is \"" + value + "\"; it must be an http or https address";
    inputs.request.downloadUrl = utf16(value);
    return {};
}

std::string takeAppFolder(const std::string&, const std::string& value, PackInputs& inputs) {
    std::error_code error;
    if (!std::filesystem::is_directory(tools::pathOf(value), error)) {
        return "--app-folder " + value + ": no such folder";
    }
    inputs.appFolder = absoluteFolder(value);
    return {};
}

std::string takeRuntime(const std::string&, const std::string& value, PackInputs& inputs) {
    std::error_code error;
    if (!std::filesystem::is_directory(tools::pathOf(value), error)) return "--runtime " + value + ": no such folder";
    inputs.runtimeFolder = absoluteFolder(value);
    return {};
}

// "x64", "x86", or both ("x86,x64"), for the exes of a pair.
std::string takeMachine(const std::string&, const std::string& value, PackInputs& inputs) {
    inputs.machines.clear();
    for (std::size_t at = 0; at <= value.size();) {
        const std::size_t comma = std::min(value.find(',', at), value.size());
        const std::string name = value.substr(at, comma - at);
        if (name == "x64") inputs.machines.push_back(machineAmd64);
        else if (name == "x86") inputs.machines.push_back(machineI386);
        else return "--machine is \"" + value + "\"; it must be x64, x86 or x86,x64";
        at = comma + 1;
    }
    return {};
}

// In the order of the usage.
constexpr OptionTaker optionTakers[] = {
    {"--icon", takeIcon},
    {"--version", takeVersion},
    {"--product-name", takeVersionString},
    {"--company", takeVersionString},
    {"--description", takeVersionString},
    {"--copyright", takeVersionString},
    {"--original-name", takeOriginalName},
    {"--execution-level", takeExecutionLevel},
    {"--builtin-settings", takeBuiltInSettings},
    {"--download-url", takeDownloadUrl},
    {"--jar", takeJar},
    {"--ini", takeBesideSettings},
    {"--check-settings", takeBesideSettings},
    {"--app-folder", takeAppFolder},
    {"--runtime", takeRuntime},
    {"--machine", takeMachine},
};

}  // namespace

std::u16string utf16(const std::string& utf8) {
    const std::wstring wide = fromUtf8(utf8);
    return std::u16string(wide.begin(), wide.end());
}

std::string folderOfFile(const std::string& path) {
    return tools::utf8Of(tools::pathOf(absoluteFolder(path)).parent_path());
}

std::string bundleRuntime(PackInputs& inputs, const std::string& folder) {
    if (inputs.runtimeFolder.empty()) return {};
    const std::string problem = copyBundledRuntime(inputs.runtimeFolder, folder);
    if (!problem.empty()) return problem;
    inputs.request.builtInSettings = builtInSettingsForRuntime(inputs.request.builtInSettings);
    return {};
}

std::string takeOption(const std::string& option, const std::string& value, PackInputs& inputs) {
    const auto taker = std::find_if(std::begin(optionTakers), std::end(optionTakers),
                                    [&](const OptionTaker& t) { return t.name == option; });
    if (taker == std::end(optionTakers)) return option + " is not an option it knows\n" + zeltPack.usage;
    return taker->take(option, value, inputs);
}

}  // namespace zelt::pack
