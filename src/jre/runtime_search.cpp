// The search for a Java runtime: the configured folder, a runtime shipped
// beside the executable, the vendors' registry keys, JAVA_HOME, and finally
// the user.
#include <unordered_map>

#include "config/environment_expansion.h"
#include "core/launcher_app.h"
#include "jre/candidate_order.h"
#include "jre/image_machine.h"
#include "jre/pe_machine.h"
#include "win/directory_search.h"
#include "win/reg_key.h"

namespace zelt {
namespace {

// The machine this launcher runs VMs of, and the registry view of the other
// one, where the paired launcher's runtimes are registered.
#ifdef _WIN64
constexpr std::uint16_t ownMachine = machineAmd64;
constexpr REGSAM otherRegistryView = KEY_WOW64_32KEY;
#else
constexpr std::uint16_t ownMachine = machineI386;
constexpr REGSAM otherRegistryView = KEY_WOW64_64KEY;
#endif

constexpr std::wstring_view javaLibraryMarker = L"bin\\java.dll";

REGSAM registryView(bool useOtherView) { return useOtherView ? otherRegistryView : 0; }

}  // namespace

bool LauncherApp::locateRuntime() {
    return tryConfiguredPath() || tryBesideExecutable() || tryRegistry() || tryJavaHome() || askForRuntime();
}

bool LauncherApp::useRuntime(const std::wstring& home, bool checkMachine) {
    const JvmLibraryChoice choice = chooseJvmLibrary(home, settings_.jvmType, entryExists);
    if (choice.path.empty()) return false;
    jvmLibraryPath_ = choice.path;
    if (checkMachine) checkJvmMachine();
    return true;
}

bool LauncherApp::tryConfiguredPath() {
    return !settings_.jrePath.empty() && useRuntime(withTrailingBackslash(settings_.jrePath), true);
}

bool LauncherApp::tryBesideExecutable() {
    std::wstring executable;
    if (!executablePath(executable)) return false;
    const std::wstring folder = folderOf(executable);
    for (const std::wstring& home : {folder, folder + L"jre\\"}) {
        // A runtime shipped with the application is taken to fit this process.
        if (entryExists(home + std::wstring(javaLibraryMarker))) return useRuntime(home, false);
    }
    return false;
}

bool LauncherApp::tryRegistry() {
    std::optional<JreCandidate> candidate = searchRegistry(false);
    if (!candidate) candidate = searchRegistry(true);
    return candidate && useRuntime(candidate->home, false);
}

std::optional<JreCandidate> LauncherApp::searchRegistry(bool useOtherView) {
    // The other view only matters when there is a paired launcher to take
    // the runtimes registered there.
    if (useOtherView && settings_.pairProduct.empty()) return std::nullopt;
    // Several version keys often name one runtime folder; each of its JVM
    // library locations is looked up once per pass.
    std::unordered_map<std::wstring, bool> known;
    const PathExistsTest exists = [&known](const std::wstring& path) {
        const auto found = known.find(path);
        return found != known.end() ? found->second : known.emplace(path, entryExists(path)).first->second;
    };
    std::vector<JreCandidate> candidates;
    for (const RegistryRuntimeKey& key : registryRuntimeKeys) {
        if (isSearched(key, settings_.sources, settings_.vendors)) {
            collectCandidates(key, useOtherView, exists, candidates);
        }
    }
    auto selected =
        selectCandidate(std::move(candidates), settings_.versionRange, settings_.sources.mixSources, settings_.jvmType);
    if (selected && useOtherView) handOverToPair_ = true;
    return selected;
}

void LauncherApp::collectCandidates(const RegistryRuntimeKey& key, bool useOtherView, const PathExistsTest& exists,
                                    std::vector<JreCandidate>& candidates) {
    RegKey vendorKey;
    if (!vendorKey.open(HKEY_LOCAL_MACHINE, std::wstring(key.path), registryView(useOtherView))) return;
    for (const std::wstring& name : vendorKey.subkeyNames()) {
        JavaVersion version;
        version.parse(name, 0);
        if (!settings_.versionRange.admits(version)) continue;
        JreCandidate candidate;
        if (!readRegisteredHome(key, name, useOtherView, exists, candidate)) continue;
        candidate.version = version;
        candidate.favoured = isFavoured(key, settings_.sources, settings_.vendors);
        candidates.push_back(std::move(candidate));
    }
}

bool LauncherApp::readRegisteredHome(const RegistryRuntimeKey& key, const std::wstring& versionName,
                                     bool useOtherView, const PathExistsTest& exists, JreCandidate& candidate) {
    RegKey versionKey;
    if (!versionKey.open(HKEY_LOCAL_MACHINE, std::wstring(key.path) + versionName, registryView(useOtherView))) {
        return false;
    }
    const std::optional<std::wstring> javaHome = versionKey.readString(L"JavaHome");
    if (!javaHome || javaHome->empty()) return false;
    std::wstring home = withTrailingBackslash(*javaHome);
    if (key.homeInJreFolder) home += L"jre\\";
    const JvmLibraryChoice choice = chooseJvmLibrary(home, probeType(key, settings_.jvmType), exists);
    if (choice.path.empty()) return false;
    candidate.home = std::move(home);
    candidate.hasServerJvm = choice.hasServerJvm;
    return true;
}

bool LauncherApp::tryJavaHome() {
    const std::wstring reference = L"%JAVA_HOME%";
    const std::wstring javaHome = expandedEnvironment(reference);
    if (javaHome.empty() || javaHome == reference) return false;
    const std::wstring home = withTrailingBackslash(javaHome);
    return entryExists(home + std::wstring(javaLibraryMarker)) && useRuntime(home, true);
}

void LauncherApp::checkJvmMachine() {
    handOverToPair_ = false;
    if (settings_.pairProduct.empty()) return;
    const std::optional<std::uint16_t> machine = imageMachine(jvmLibraryPath_);
    handOverToPair_ = machine && *machine != ownMachine;
}

}  // namespace zelt
