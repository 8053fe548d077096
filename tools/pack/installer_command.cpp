#include "pack/commands.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/plain/unicode.h"
#include "common/arguments.h"
#include "common/host_files.h"
#include "common/host_path.h"
#include "common/tool.h"
#include "config/plain/service_settings.h"
#include "config/plain/settings_schema.h"
#include "jre/plain/pe_machine.h"
#include "pack/exe_settings.h"
#include "pack/installer_source.h"
#include "pack/program_run.h"
#include "pack/usage.h"

namespace zelt::pack {
namespace {

namespace fs = std::filesystem;
using tools::failed;
using tools::succeeded;

constexpr tools::OptionRule installerOptions[] = {
    {"--app-folder", true}, {"--exe", true},         {"--product-name", true}, {"--company", true},
    {"--version", true},    {"--upgrade-code", true}, {"--icon", true},         {"--description", true},
    {"--help-url", true},   {"--update-url", true},   {"--about-url", true},    {"--desktop-shortcut"},
    {"--association", true}, {"--wixl", true},        {"--start-service"},
};

struct InstallerInputs {
    InstallerRequest request;
    std::string appFolder;
    std::string upgradeCode;
    std::string wixl = "wixl";
    bool startService = false;
};

std::string takeInstallerOption(const tools::Option& option, InstallerInputs& in) {
    InstallerRequest& r = in.request;
    const std::string& v = option.value;
    if (option.name == "--app-folder") in.appFolder = v;
    else if (option.name == "--exe") r.exeName = v;
    else if (option.name == "--product-name") r.productName = v;
    else if (option.name == "--company") r.company = v;
    else if (option.name == "--version") r.version = v;
    else if (option.name == "--upgrade-code") in.upgradeCode = v;
    else if (option.name == "--icon") r.iconSource = v;
    else if (option.name == "--description") r.description = v;
    else if (option.name == "--help-url") r.helpUrl = v;
    else if (option.name == "--update-url") r.updateUrl = v;
    else if (option.name == "--about-url") r.aboutUrl = v;
    else if (option.name == "--desktop-shortcut") r.desktopShortcut = true;
    else if (option.name == "--wixl") in.wixl = v;
    else if (option.name == "--start-service") in.startService = true;
    else if (option.name == "--association") {
        const auto equals = v.find('=');
        if (equals == std::string::npos) return "--association is \"" + v + "\"; write EXTENSION=DESCRIPTION (hello=Hello Document)";
        r.associations.push_back(FileAssociation{v.substr(0, equals), v.substr(equals + 1)});
    }
    return {};
}

// A relative path with "/" on every system, as the source names it.
std::string sourcePath(const fs::path& path) {
    std::string text = tools::utf8Of(path);
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

// The folder's files and empty folders, relative with "/", and their size.
std::string readFolder(const fs::path& root, InstallerRequest& r) {
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        const std::string relative = sourcePath(it->path().lexically_relative(root));
        if (it->is_directory(error)) {
            if (fs::is_empty(it->path(), error)) r.emptyFolders.push_back(relative);
        } else if (it->is_regular_file(error)) {
            r.files.push_back(relative);
            r.sizeInBytes += it->file_size(error);
        } else {
            return tools::utf8Of(it->path()) + " is neither a file nor a folder: the installer cannot hold it";
        }
    }
    return error ? tools::utf8Of(root) + ": " + error.message() : std::string();
}

// A service app's service, from the same keys and defaults as the
// launcher's --install-service. What the MSI cannot store fails the build
// when it changes how the service starts, and is named when it is only the
// recovery, so that nobody expects it.
std::string takeService(const ExeSettings& settings, const fs::path& exe, InstallerInputs& in) {
    if (!isSwitchOn(applicationTypeSwitch, settings.read(applicationTypeSwitch))) {
        return in.startService ? "--start-service: " + in.request.exeName + " is no service (\"Application Type=service\")"
                               : std::string();
    }
    const ServiceSettings read =
        readServiceSettings([&](const SettingKey& key) { return settings.read(key); }, fromUtf8(tools::utf8Of(exe)));
    if (read.start == ServiceStart::DelayedAutomatic) {
        return "\"Start Type=delayed\" cannot be installed by the MSI (wixl writes no delayed start): write auto or "
               "demand, or install the service with " + in.request.exeName + " --install-service";
    }
    if (read.restartDelayMs != 0 || read.preshutdownTimeoutMs) {
        std::fprintf(stderr, "zelt-pack: note: the MSI installs the service %s without its recovery (\"Restart Delay\") "
                     "and pre-shutdown time, which wixl cannot write; --install-service sets them\n",
                     toUtf8(read.name).c_str());
    }
    in.request.service = InstalledService{toUtf8(read.name), toUtf8(read.displayName), toUtf8(read.description),
                                          read.start == ServiceStart::Automatic, toUtf8(read.account), in.startService};
    return {};
}

// The exe's settings (built in, under the file beside it) fill what the
// command line leaves out: "Product Name", "Product Code", the service.
std::string takeExeSettings(const fs::path& root, InstallerInputs& in) {
    InstallerRequest& r = in.request;
    const fs::path exe = root / tools::pathOf(r.exeName);
    const auto bytes = tools::readFile(tools::utf8Of(exe));
    if (!bytes) return tools::utf8Of(exe) + ": cannot be read";
    const auto machine = peMachine(reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size());
    if (!machine || (*machine != machineAmd64 && *machine != machineI386)) return tools::utf8Of(exe) + " is no x64 or x86 exe";
    r.x64 = *machine == machineAmd64;
    const auto ini = tools::readFile(tools::utf8Of(fs::path(exe).replace_extension(".ini")));
    const ExeSettings settings(*bytes, ini ? *ini : std::string());
    if (r.productName.empty()) r.productName = toUtf8(settings.read(productNameKey));
    if (r.productName.empty()) r.productName = tools::utf8Of(fs::path(exe).stem());
    if (in.upgradeCode.empty()) in.upgradeCode = toUtf8(settings.read(productCodeKey));
    return takeService(settings, exe, in);
}

std::string takeUpgradeCode(InstallerInputs& in) {
    if (in.upgradeCode.empty()) {
        return "no upgrade code: give --upgrade-code GUID, or \"Product Code\" in [Product Information] of the settings file beside "
               "the exe; it must stay the same for every version, or an upgrade installs beside the old one";
    }
    const auto guid = parseGuid(in.upgradeCode);
    if (!guid) return "the upgrade code \"" + in.upgradeCode + "\" is no GUID (6A3E1D0C-1111-4A5B-9C2D-0123456789AB)";
    in.request.upgradeCode = *guid;
    return {};
}

int buildMsi(const InstallerInputs& in, const std::string& source, const std::string& output) {
    const std::string wxs = tools::utf8Of(tools::pathOf(output).replace_extension(".wxs"));
    if (!tools::writeFile(wxs, source)) return zeltPack.fail(wxs + ": cannot be written");
    std::error_code ignored;
    fs::remove(tools::pathOf(output), ignored);
    const ProgramRun run = runProgram(in.wixl, {"-a", in.request.x64 ? "x64" : "x86", "-o", output, wxs});
    if (!run.started) {
        return zeltPack.fail(in.wixl + " could not be run: install wixl (Debian and Ubuntu: apt-get install wixl) or "
                             "build " + wxs + " with the WiX toolset");
    }
    // wixl drops what it does not handle with a warning alone: such an MSI
    // is not the one asked for.
    if (run.exitCode != 0 || !run.output.empty()) {
        fs::remove(tools::pathOf(output), ignored);
        return zeltPack.fail(output + " was not built: " + in.wixl + " said: " + run.output);
    }
    return succeeded;
}

}  // namespace

int installerCommand(const std::vector<std::string>& arguments) {
    InstallerInputs in;
    const tools::LeadingOptions given = tools::leadingOptions(arguments, installerOptions);
    for (const tools::Option& option : given.options) {
        if (const std::string problem = takeInstallerOption(option, in); !problem.empty()) return zeltPack.fail(problem);
    }
    if (given.misused || given.end + 1 != arguments.size() || in.appFolder.empty() || in.request.exeName.empty()) {
        return zeltPack.misuse();
    }
    const std::string& output = arguments.back();
    std::error_code error;
    const fs::path root = fs::absolute(tools::pathOf(in.appFolder), error);
    if (error || !fs::is_directory(root, error)) return zeltPack.fail("--app-folder " + in.appFolder + ": no such folder");
    if (const std::string problem = takeExeSettings(root, in); !problem.empty()) return zeltPack.fail(problem);
    if (const std::string problem = takeUpgradeCode(in); !problem.empty()) return zeltPack.fail(problem);
    if (in.request.company.empty()) return zeltPack.fail("--company is needed: it names the folder under Program Files");
    if (const std::string problem = readFolder(root, in.request); !problem.empty()) return zeltPack.fail(problem);
    // wixl finds the files only by paths relative to the source's folder.
    const fs::path wxsFolder = fs::absolute(tools::pathOf(output), error).parent_path();
    in.request.sourcePrefix = sourcePath(root.lexically_relative(wxsFolder)) + "/";
    if (!in.request.iconSource.empty()) {
        in.request.iconSource =
            sourcePath(fs::absolute(tools::pathOf(in.request.iconSource), error).lexically_relative(wxsFolder));
    }
    const auto source = installerSource(in.request);
    if (!source.ok()) return zeltPack.fail(output + " was not built: " + source.problem);
    return buildMsi(in, source.value, output);
}

}  // namespace zelt::pack
