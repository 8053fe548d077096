#include "pack/bundled_runtime.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/plain/text.h"
#include "base/plain/unicode.h"
#include "common/host_files.h"
#include "common/host_path.h"
#include "config/plain/settings_schema.h"
#include "jre/plain/jvm_library_choice.h"
#include "jre/plain/pe_machine.h"
#include "jre/plain/runtime_version.h"
#include "pack/settings_bytes.h"

namespace zelt::pack {
namespace {

namespace fs = std::filesystem;

// The launcher's paths below a runtime ("bin\server\jvm.dll") as a path of
// this machine below `folder`.
fs::path hostPath(const fs::path& folder, std::wstring_view windowsPath) {
    return folder / tools::pathOf(toUtf8(replacedAll(std::wstring(windowsPath), L'\\', L'/')));
}

bool sameFolder(const fs::path& a, const fs::path& b) {
    std::error_code error;
    return fs::equivalent(a, b, error) && !error;
}

}  // namespace

RuntimeContents runtimeContents(const std::string& folder, JvmType type) {
    const fs::path root = tools::pathOf(folder);
    // The launcher's choices take its own paths: the home with "\" at its end.
    const std::wstring home = L"home\\";
    const PathExistsTest exists = [&](const std::wstring& path) {
        std::error_code error;
        return fs::exists(hostPath(root, std::wstring_view(path).substr(home.size())), error);
    };
    RuntimeContents contents;
    const std::optional<std::string> release = tools::readFile(tools::utf8Of(root / "release"));
    contents.hasReleaseFile = release && release->size() <= largestReleaseFile;
    const std::string_view releaseText = contents.hasReleaseFile ? std::string_view(*release) : std::string_view();
    if (contents.hasReleaseFile) {
        contents.version = releaseFileVersion(releaseText);
        contents.versionText = std::string(releaseFileValue(releaseText, "JAVA_VERSION").value_or(""));
    }
    contents.foreign = foreignRuntimeIn(home, exists, releaseText);
    const JvmLibraryChoice choice = chooseJvmLibrary(home, type, exists);
    if (choice.path.empty()) return contents;
    contents.jvmLibrary = choice.path.substr(home.size());
    const std::optional<std::string> library = tools::readFile(tools::utf8Of(hostPath(root, contents.jvmLibrary)));
    if (library) {
        contents.machine = peMachine(reinterpret_cast<const unsigned char*>(library->data()), library->size());
    }
    return contents;
}

std::string runtimeProblem(const RuntimeContents& contents, const std::vector<std::uint16_t>& machines,
                           const std::string& shown) {
    const std::string remedy = ": bundle a jlink image made with the jmods of a JDK for Windows";
    if (contents.foreign) {
        return shown + " is a Java runtime for " + toUtf8(contents.foreign->system) + ", not for Windows (" +
               toUtf8(contents.foreign->evidence) + ")" + remedy;
    }
    if (contents.jvmLibrary.empty()) return shown + " holds no bin\\server\\jvm.dll: it is no Java runtime for Windows" + remedy;
    const std::string library = shown + "/" + toUtf8(replacedAll(contents.jvmLibrary, L'\\', L'/'));
    if (!contents.machine) return library + " is no Windows DLL" + remedy;
    if (std::find(machines.begin(), machines.end(), *contents.machine) == machines.end()) {
        std::string wanted;
        for (std::size_t i = 0; i < machines.size(); ++i) wanted += (i > 0 ? " or " : "") + machineName(machines[i]);
        return library + " is built for " + machineName(*contents.machine) + ", but the exe runs a runtime for " + wanted +
               ": bundle a runtime made with the jmods of a JDK for Windows " + wanted;
    }
    if (!contents.hasReleaseFile) {
        return shown + " has no release file, which every runtime since Java 9 carries (jlink writes it): the build "
                       "reads the runtime's version there";
    }
    if (!contents.version) return shown + "'s release file names no JAVA_VERSION: the build reads the runtime's version there";
    return {};
}

std::string machineName(std::uint16_t machine) {
    switch (machine) {
    case machineAmd64: return "x64";
    case machineI386: return "x86";
    case machineArm64: return "ARM64";
    default: break;
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%04X", machine);
    return std::string("machine ") + hex;
}

std::optional<std::uint16_t> pairMachine(std::uint16_t machine) {
    if (machine == machineAmd64) return machineI386;
    if (machine == machineI386) return machineAmd64;
    return std::nullopt;
}

std::string copyBundledRuntime(const std::string& from, const std::string& appFolder) {
    const fs::path source = tools::pathOf(from);
    const fs::path target = tools::pathOf(appFolder) / tools::pathOf(std::string(bundledRuntimeFolder));
    if (sameFolder(source, target)) return {};
    fs::path partial = target;
    partial += ".partial";
    std::error_code error;
    fs::remove_all(partial, error);
    fs::copy(source, partial, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (!error) fs::remove_all(target, error);
    if (!error) fs::rename(partial, target, error);
    if (!error) return {};
    std::error_code ignored;
    fs::remove_all(partial, ignored);
    return "the runtime " + from + " was not copied to " + tools::utf8Of(target) + ": " + error.message();
}

bool namesJrePath(std::string_view builtIn) { return namesKey(builtIn, jrePathKey); }

std::string builtInSettingsForRuntime(const std::optional<std::string>& builtIn) {
    return withEntryUnlessNamed(builtIn, jrePathKey, fromUtf8(bundledRuntimeFolder));
}

}  // namespace zelt::pack
