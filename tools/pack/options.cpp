#include "pack/options.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <system_error>

#include "base/unicode.h"
#include "pack/host_files.h"
#include "pack/host_path.h"
#include "pack/usage.h"
#include "pack/version_record.h"

namespace zelt::pack {
namespace {

bool isWebAddress(const std::string& url) {
    const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    return scheme && url.find_first_of("\" \t\r\n") == std::string::npos && url.find('\0') == std::string::npos;
}

const std::map<std::string, std::u16string> versionStringOptions = {
    {"--product-name", u"ProductName"}, {"--company", u"CompanyName"},       {"--description", u"FileDescription"},
    {"--copyright", u"LegalCopyright"}, {"--original-name", u"OriginalFilename"},
};

// The absolute form of a path, for the settings check's folder.
std::string absoluteFolder(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(pathOf(path), error);
    return utf8Of(error ? pathOf(path) : absolute);
}

}  // namespace

std::u16string utf16(const std::string& utf8) {
    const std::wstring wide = fromUtf8(utf8);
    return std::u16string(wide.begin(), wide.end());
}

std::string folderOfFile(const std::string& path) { return utf8Of(pathOf(absoluteFolder(path)).parent_path()); }

std::string takeOption(const std::string& option, const std::string& value, PackInputs& inputs) {
    PackRequest& request = inputs.request;
    if (option == "--icon" || option == "--builtin-settings" || option == "--jar" || option == "--check-settings" ||
        option == "--ini") {
        auto bytes = readFile(value);
        if (!bytes) return value + ": cannot be read";
        if (option == "--check-settings" || option == "--ini") {
            if (!inputs.besideSettingsPath.empty()) return "--ini and --check-settings name the one settings file: give one";
            inputs.besideSettings = std::move(*bytes);
            inputs.besideSettingsPath = value;
            inputs.writeSettings = option == "--ini";
        }
        if (option == "--icon") request.icon = std::move(bytes);
        if (option == "--builtin-settings") {
            request.builtInSettings = std::move(bytes);
            inputs.settingsPath = value;
        }
        if (option == "--jar") {
            request.jar = std::move(bytes);
            inputs.jarPath = value;
        }
    } else if (option == "--version") {
        std::array<std::uint16_t, 4> numbers{};
        if (!parseQualifiedVersion(value, numbers)) {
            return "--version is \"" + value +
                   "\"; it must be one to four numbers, each at most 65535, and a qualifier after them if you like "
                   "(1.0.0-SNAPSHOT, 2.1-beta3) of letters, digits and . - + _ ~";
        }
        request.version = numbers;
        request.productVersion = utf16(value);
    } else if (option == "--app-folder") {
        std::error_code error;
        if (!std::filesystem::is_directory(pathOf(value), error)) return "--app-folder " + value + ": no such folder";
        inputs.appFolder = absoluteFolder(value);
    } else if (option == "--execution-level") {
        request.executionLevel = value;
    } else if (option == "--download-url") {
        if (!isWebAddress(value)) return "--download-url is \"" + value + "\"; it must be an http or https address";
        request.downloadUrl = utf16(value);
    } else if (option == "--original-name") {
        inputs.originalName = value;
    } else if (const auto key = versionStringOptions.find(option); key != versionStringOptions.end()) {
        request.versionStrings.emplace_back(key->second, utf16(value));
    } else {
        return option + " is not an option it knows\n" + zeltPack.usage;
    }
    return {};
}

}  // namespace zelt::pack
