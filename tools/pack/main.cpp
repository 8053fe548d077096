// zelt-pack: an application's executable made from a prebuilt launcher, no
// compiler needed. Run without arguments for its usage.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/unicode.h"
#include "common/arguments.h"
#include "common/tool.h"
#include "pack/host_files.h"
#include "pack/host_path.h"
#include "pack/jar_settings.h"
#include "pack/pack.h"
#include "pack/resource_listing.h"
#include "pack/settings_check.h"
#include "pack/version_record.h"

namespace {

using namespace zelt::pack;
using zelt::tools::failed;
using zelt::tools::succeeded;

constexpr const char* usage =
    "usage:\n"
    "  zelt-pack LAUNCHER OUTPUT [option VALUE]...\n"
    "      writes OUTPUT, the launcher (zelt.exe or zelt64.exe) with the application's resources:\n"
    "        --icon FILE.ico            the icon\n"
    "        --version A[.B[.C[.D]]][QUALIFIER]  the file and product version (missing numbers are zeros);\n"
    "                                   the product version text keeps a qualifier (1.0.0-SNAPSHOT)\n"
    "        --product-name TEXT   --company TEXT   --description TEXT   --copyright TEXT\n"
    "        --original-name NAME       default: OUTPUT's file name\n"
    "        --execution-level LEVEL    asInvoker, highestAvailable or requireAdministrator\n"
    "        --builtin-settings FILE    settings carried inside the exe (UTF-8, or UTF-16 LE with BOM)\n"
    "        --download-url URL         the runtime-not-found dialog's link (http or https)\n"
    "        --jar FILE.jar             appended to the exe, which runs it: \"Embedded Jar=yes\" is added\n"
    "                                   to the built-in settings unless they name the key\n"
    "        --ini FILE.ini             the settings file beside the exe: checked, not packed, and\n"
    "                                   written beside OUTPUT under its name (MyApp64.exe: MyApp64.ini)\n"
    "        --check-settings FILE.ini  the same, checked only (it gets beside the exe some other way)\n"
    "        --app-folder DIR           the folder the exe runs from, whose jars the settings' \"Main Jar\"\n"
    "                                   and \"Class Path\" name (default: OUTPUT's folder)\n"
    "        --strict                   what the settings check finds is an error, not a warning\n"
    "      what is not given stays as the launcher has it\n"
    "  zelt-pack --check [--strict] [--builtin-settings FILE] [--jar FILE.jar] [--download-url URL]\n"
    "                    [--app-folder DIR] [FILE.ini...]\n"
    "      checks settings as packing does: each FILE.ini as the one beside the exe, over the\n"
    "      built-in settings and with the jar and download address given (the built-in settings\n"
    "      alone without FILE.ini), with the jars of its class path in DIR (default: the folder\n"
    "      of each FILE.ini)\n"
    "  zelt-pack --jar-settings OUTPUT [FILE]\n"
    "      writes OUTPUT: the built-in settings FILE (or none) as packing with --jar writes them,\n"
    "      for a launcher compiled with its resources\n"
    "  zelt-pack --list EXE\n"
    "      prints the resources that packing sets, one a line, for comparing two executables\n";

constexpr zelt::tools::Tool zeltPack{"zelt-pack", usage};

int fail(const std::string& problem) { return zeltPack.fail(problem); }

std::u16string utf16(const std::string& utf8) {
    const std::wstring wide = zelt::fromUtf8(utf8);
    return std::u16string(wide.begin(), wide.end());
}

bool isWebAddress(const std::string& url) {
    const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    return scheme && url.find_first_of("\" \t\r\n") == std::string::npos && url.find('\0') == std::string::npos;
}

const std::map<std::string, std::u16string> versionStringOptions = {
    {"--product-name", u"ProductName"}, {"--company", u"CompanyName"},       {"--description", u"FileDescription"},
    {"--copyright", u"LegalCopyright"}, {"--original-name", u"OriginalFilename"},
};

int report(const std::vector<SettingsFinding>& findings) {
    bool anyError = false;
    for (const auto& f : findings) {
        const std::string where = f.line > 0 ? f.file + ":" + std::to_string(f.line) : f.file;
        std::fprintf(stderr, "%s: %s: %s\n", where.c_str(), f.isError ? "error" : "warning", f.text.c_str());
        anyError = anyError || f.isError;
    }
    return anyError ? failed : succeeded;
}

// What the command line asks for, with the names of the files it read.
struct PackInputs {
    PackRequest request;
    std::string originalName;
    std::string jarPath;
    std::string settingsPath;
    std::string besideSettingsPath;
    std::string besideSettings;
    // --ini: the settings file is written beside the output too.
    bool writeSettings = false;
    std::string appFolder;
    bool strict = false;
};

// The absolute form of a path, for the settings check's folder.
std::string absoluteFolder(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(pathOf(path), error);
    return utf8Of(error ? pathOf(path) : absolute);
}

std::string folderOfFile(const std::string& path) { return utf8Of(pathOf(absoluteFolder(path)).parent_path()); }

// Takes one option and its value into `inputs`; the problem, "" when none.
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
        return option + " is not an option it knows\n" + usage;
    }
    return {};
}

// What the settings check finds, printed; false when it found an error.
// `folder` is the one the exe runs from.
bool settingsPass(const PackInputs& inputs, const std::string& folder) {
    SettingsCheckInput check;
    check.folder = folder;
    if (inputs.request.builtInSettings) check.builtIn = SettingsLayer{inputs.settingsPath, *inputs.request.builtInSettings};
    if (!inputs.besideSettingsPath.empty()) check.file = SettingsLayer{inputs.besideSettingsPath, inputs.besideSettings};
    if (inputs.request.jar) {
        check.jar = *inputs.request.jar;
        check.jarName = inputs.jarPath;
    }
    if (const auto& url = inputs.request.downloadUrl) check.downloadUrl = zelt::toUtf8(std::wstring(url->begin(), url->end()));
    check.strict = inputs.strict;
    return report(checkSettings(check)) == succeeded;
}

int packCommand(const std::vector<std::string>& arguments, bool strict) {
    const std::string& launcherPath = arguments[0];
    const std::string& outputPath = arguments[1];
    PackInputs inputs;
    inputs.strict = strict;
    const auto fileName = pathOf(outputPath).filename().u8string();
    inputs.originalName.assign(fileName.begin(), fileName.end());
    // Options come in pairs: runTool has counted them.
    for (std::size_t i = 2; i + 1 < arguments.size(); i += 2) {
        if (const std::string problem = takeOption(arguments[i], arguments[i + 1], inputs); !problem.empty()) return fail(problem);
    }
    PackRequest& request = inputs.request;
    request.versionStrings.emplace_back(u"OriginalFilename", utf16(inputs.originalName));
    request.versionStrings.emplace_back(u"InternalName", utf16(inputs.originalName));
    if (!settingsPass(inputs, inputs.appFolder.empty() ? folderOfFile(outputPath) : inputs.appFolder)) return failed;
    const auto launcher = readFile(launcherPath);
    if (!launcher) return fail(launcherPath + ": cannot be read");
    const auto packed = packLauncher(*launcher, request);
    if (!packed.ok()) return fail(outputPath + " was not written: " + packed.problem);
    if (!writeFile(outputPath, packed.value)) return fail(outputPath + ": cannot be written");
    // Where the launcher looks for it: its own path with "ini" for its extension.
    const std::string settingsPath = utf8Of(pathOf(outputPath).replace_extension(".ini"));
    if (inputs.writeSettings && !writeFile(settingsPath, inputs.besideSettings)) return fail(settingsPath + ": cannot be written");
    return succeeded;
}

int list(const std::string& path) {
    const auto image = readFile(path);
    if (!image) return fail(path + ": cannot be read");
    const auto listing = resourceListing(*image);
    if (!listing.ok()) return fail(path + ": " + listing.problem);
    std::fwrite(listing.value.data(), 1, listing.value.size(), stdout);
    return succeeded;
}

// `zelt-pack --jar-settings OUTPUT [FILE]`.
int jarSettings(const std::vector<std::string>& arguments) {
    std::optional<std::string> builtIn;
    if (arguments.size() == 2) {
        builtIn = readFile(arguments[1]);
        if (!builtIn) return fail(arguments[1] + ": cannot be read");
    }
    if (!writeFile(arguments[0], builtInSettingsForJar(builtIn))) return fail(arguments[0] + ": cannot be written");
    return succeeded;
}

constexpr zelt::tools::OptionRule checkOptions[] = {
    {"--strict"}, {"--builtin-settings", true}, {"--jar", true}, {"--download-url", true}, {"--app-folder", true},
};

// `zelt-pack --check`: its options, then the files beside the exe.
int check(const std::vector<std::string>& arguments) {
    PackInputs inputs;
    const zelt::tools::LeadingOptions given = zelt::tools::leadingOptions(arguments, checkOptions);
    for (const zelt::tools::Option& option : given.options) {
        if (option.name == "--strict") {
            inputs.strict = true;
        } else if (const std::string problem = takeOption(option.name, option.value, inputs); !problem.empty()) {
            return fail(problem);
        }
    }
    if (given.misused) return zeltPack.misuse();
    const std::vector<std::string> files(arguments.begin() + static_cast<std::ptrdiff_t>(given.end), arguments.end());
    if (files.empty() && !inputs.request.builtInSettings) return zeltPack.misuse();
    if (files.empty()) return settingsPass(inputs, inputs.appFolder) ? succeeded : failed;
    bool passed = true;
    for (const std::string& path : files) {
        inputs.besideSettingsPath.clear();
        if (const std::string problem = takeOption("--check-settings", path, inputs); !problem.empty()) return fail(problem);
        passed = settingsPass(inputs, inputs.appFolder.empty() ? folderOfFile(path) : inputs.appFolder) && passed;
    }
    return passed ? succeeded : failed;
}

}  // namespace

int zelt::tools::runTool(std::vector<std::string> arguments) {
    using zelt::tools::isCommand;
    if (isCommand(arguments, "--list", 1)) return list(arguments[1]);
    if (!arguments.empty() && arguments[0] == "--check") return check({arguments.begin() + 1, arguments.end()});
    if (isCommand(arguments, "--jar-settings", 1) || isCommand(arguments, "--jar-settings", 2)) {
        return jarSettings({arguments.begin() + 1, arguments.end()});
    }
    // The one option without a value; the others come in pairs.
    const auto strictFlag = std::find(arguments.begin(), arguments.end(), "--strict");
    const bool strict = strictFlag != arguments.end() && strictFlag - arguments.begin() >= 2;
    if (strict) arguments.erase(strictFlag);
    if (arguments.size() < 2 || arguments[0].rfind("--", 0) == 0 || arguments.size() % 2 != 0) return zeltPack.misuse();
    return packCommand(arguments, strict);
}
