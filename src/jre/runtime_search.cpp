// The search for a Java runtime: the configured folder, a runtime shipped
// beside the executable, the vendors' registry keys, JAVA_HOME, and finally
// the user. Each step notes in the start-up report what it saw.
#include <unordered_map>

#include "base/path.h"
#include "win/environment.h"
#include "base/reference_expansion.h"
#include "report/report_text.h"
#include "core/launcher_app.h"
#include "jre/candidate_order.h"
#include "jre/image_machine.h"
#include "jre/pe_machine.h"
#include "jre/runtime_version.h"
#include "jre/search_report.h"
#include "win/directory_search.h"
#include "win/mapped_view.h"
#include "win/reg_key.h"

namespace zelt {
namespace {

// The machine this launcher runs VMs of, and the registry view of the other
// one, where the paired launcher's runtimes are registered.
#ifdef _WIN64
constexpr std::uint16_t ownMachine = machineAmd64;
constexpr REGSAM otherRegistryView = KEY_WOW64_32KEY;
constexpr std::wstring_view ownViewName = L"64-bit";
constexpr std::wstring_view otherViewName = L"32-bit";
#else
constexpr std::uint16_t ownMachine = machineI386;
constexpr REGSAM otherRegistryView = KEY_WOW64_64KEY;
constexpr std::wstring_view ownViewName = L"32-bit";
constexpr std::wstring_view otherViewName = L"64-bit";
#endif

constexpr std::wstring_view javaLibraryMarker = L"bin\\java.dll";
constexpr std::wstring_view compilerMarker = L"bin\\javac.exe";
constexpr std::wstring_view releaseFile = L"release";
constexpr wchar_t machineEnvironmentKey[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

REGSAM registryView(bool useOtherView) { return useOtherView ? otherRegistryView : 0; }

std::optional<JavaVersion> releaseVersionOf(const std::wstring& home) {
    MappedView file;
    if (!file.open(home + std::wstring(releaseFile))) return std::nullopt;
    return releaseFileVersion({reinterpret_cast<const char*>(file.data()), file.size()});
}

// The version subkeys of every key of the table, in table order; the keys
// that the settings do not search are not opened.
std::vector<RegisteredNames> registeredNames(const LauncherSettings& settings, bool useOtherView) {
    const RegistrySearch search =
        settings.classicRegistrySearch ? RegistrySearch::Classic : RegistrySearch::AllVendors;
    std::vector<RegisteredNames> registered;
    registered.reserve(registryRuntimeKeys.size());
    for (const RegistryRuntimeKey& key : registryRuntimeKeys) {
        RegisteredNames names;
        names.key = &key;
        names.searched = isSearched(key, settings.sources, settings.vendors, search);
        RegKey vendorKey;
        names.opened = names.searched &&
                       vendorKey.open(HKEY_LOCAL_MACHINE, std::wstring(key.path), registryView(useOtherView));
        if (names.opened) names.names = vendorKey.subkeyNames();
        registered.push_back(std::move(names));
    }
    return registered;
}

// JAVA_HOME as the machine sets it, which only administrators can change;
// an expandable value takes its references from the machine's variables too,
// never from the user's. Nothing when the machine sets none.
std::optional<std::wstring> machineJavaHome() {
    RegKey environment;
    if (!environment.open(HKEY_LOCAL_MACHINE, machineEnvironmentKey, 0)) return std::nullopt;
    bool expandable = false;
    const std::optional<std::wstring> value = environment.readString(L"JAVA_HOME", expandable);
    if (!value || !expandable) return value;
    return expandReferences(*value, [&environment](std::wstring_view name) {
        return environment.readString(std::wstring(name).c_str());
    });
}

std::wstring presence(const std::wstring& path, bool exists) {
    return L"    " + path + (exists ? L": present" : L": missing");
}

}  // namespace

bool LauncherApp::locateRuntime() {
    const bool found = searchRuntime();
    writeReport();
    return found || askForRuntime();
}

bool LauncherApp::searchRuntime() {
    const auto timer = report_.phase(L"runtime search");
    report_.note([&] { return reportHeading(); });
    report_.note([] { return L"Settings that decide the search:"; });
    report_.note([&] { return searchSettingLines(settings_); });
    const bool found = tryConfiguredPath() || tryBesideExecutable() || tryRegistry() || tryJavaHome();
    report_.note([&] {
        return found ? L"JVM library chosen: " + jvmLibraryPath_
                     : std::wstring(L"No runtime found: the user is asked (the JRE Not Found dialog).");
    });
    return found;
}

bool LauncherApp::useRuntime(const std::wstring& home, bool checkMachine) {
    const JvmLibraryChoice choice = chooseJvmLibrary(home, settings_.jvmType, entryExists);
    report_.note([&] {
        if (!choice.path.empty()) return L"    JVM library: " + choice.path;
        return L"    No JVM library for JVM Type " + jvmTypeName(settings_.jvmType) + L" in " + home;
    });
    if (choice.path.empty()) return false;
    jvmLibraryPath_ = choice.path;
    if (checkMachine) checkJvmMachine();
    return true;
}

bool LauncherApp::tryConfiguredPath() {
    report_.note([&] { return L"1. Configured runtime folder (JRE Path): " + settingText(settings_.jrePath); });
    return !settings_.jrePath.empty() && useRuntime(withTrailingBackslash(settings_.jrePath), true);
}

bool LauncherApp::tryBesideExecutable() {
    report_.note([] { return L"2. A runtime beside the executable (its bin\\java.dll):"; });
    std::wstring executable;
    if (!executablePath(executable)) return false;
    const std::wstring folder = folderOf(executable);
    for (const std::wstring& home : {folder, folder + L"jre\\"}) {
        const std::wstring marker = home + std::wstring(javaLibraryMarker);
        const bool exists = entryExists(marker);
        report_.note([&] { return presence(marker, exists); });
        // A runtime shipped with the application is taken to fit this process.
        if (exists) return useRuntime(home, false);
    }
    return false;
}

bool LauncherApp::tryRegistry() {
    report_.note([] { return L"3. Runtimes registered under HKEY_LOCAL_MACHINE:"; });
    std::optional<JreCandidate> candidate = searchRegistry(false);
    if (!candidate) candidate = searchRegistry(true);
    return candidate && useRuntime(candidate->home, false);
}

std::optional<JreCandidate> LauncherApp::searchRegistry(bool useOtherView) {
    // The other view only matters when there is a paired launcher to take
    // the runtimes registered there.
    if (useOtherView && settings_.pairProduct.empty()) {
        report_.note([] {
            return L"  The " + std::wstring(otherViewName) + L" registry view: not searched (no Pair Product)";
        });
        return std::nullopt;
    }
    report_.note([&] {
        return L"  The " + std::wstring(useOtherView ? otherViewName : ownViewName) + L" registry view" +
               (useOtherView ? L" (runtimes for the Pair Product):" : L":");
    });
    // Several version keys often name one runtime folder; each of its JVM
    // library locations is looked up once per pass.
    std::unordered_map<std::wstring, bool> known;
    const PathExistsTest exists = [&known](const std::wstring& path) {
        const auto found = known.find(path);
        return found != known.end() ? found->second : known.emplace(path, entryExists(path)).first->second;
    };
    const std::vector<RegisteredNames> registered = registeredNames(settings_, useOtherView);
    // Without the report, which lists every registered runtime, only the
    // homes that the choice needs are read: each costs the registry an open,
    // a read and a close.
    std::optional<JreCandidate> selected = !report_.enabled() && homesCanWait(registered, settings_.jvmType)
                                               ? pickRegisteredByName(registered, useOtherView, exists)
                                               : pickRegistered(registered, useOtherView, exists);
    if (selected && useOtherView) {
        handOverToPair_ = !startedByHandOver_;
        report_.note([&] { return handOverText(); });
    }
    return selected;
}

std::optional<JreCandidate> LauncherApp::pickRegistered(const std::vector<RegisteredNames>& registered,
                                                        bool useOtherView, const PathExistsTest& exists) {
    std::vector<JreCandidate> candidates;
    for (const RegisteredNames& names : registered) {
        if (names.searched) {
            collectCandidates(names, useOtherView, exists, candidates);
        } else {
            report_.note([&] {
                return L"    " + std::wstring(names.key->path) + L": " +
                       std::wstring(keySkippedTexts[static_cast<std::size_t>(whyNotSearched(*names.key, settings_))]);
            });
        }
    }
    orderCandidates(candidates, settings_.sources.mixSources, settings_.jvmType);
    auto selected = pickCandidate(candidates, settings_.versionRange);
    report_.note([&] {
        return selected ? candidateOrderLines(candidates, *selected, settings_.versionRange)
                        : TextList{L"    No candidate in this view."};
    });
    return selected;
}

std::optional<JreCandidate> LauncherApp::pickRegisteredByName(const std::vector<RegisteredNames>& registered,
                                                              bool useOtherView, const PathExistsTest& exists) {
    std::vector<JreCandidate> candidates =
        candidatesByName(registered, settings_.versionRange, settings_.sources, settings_.vendors);
    orderCandidates(candidates, settings_.sources.mixSources, settings_.jvmType);
    return pickCompleteCandidate(candidates, settings_.versionRange, [&](JreCandidate& candidate) {
        JreCandidate complete;
        // Classic keys: no other candidate is needed for the same-folder check.
        if (examineRegistered(*candidate.key, candidate.versionName, useOtherView, exists, {}, complete) !=
            RegisteredOutcome::Candidate) {
            return false;
        }
        candidate = std::move(complete);
        return true;
    });
}

void LauncherApp::collectCandidates(const RegisteredNames& names, bool useOtherView, const PathExistsTest& exists,
                                    std::vector<JreCandidate>& candidates) {
    const RegistryRuntimeKey& key = *names.key;
    report_.note([&] { return L"    " + std::wstring(key.path) + (names.opened ? L":" : L": no such key"); });
    for (const std::wstring& name : names.names) {
        JreCandidate candidate;
        const RegisteredOutcome outcome = examineRegistered(key, name, useOtherView, exists, candidates, candidate);
        report_.note([&] { return registeredLine(name, candidate.home, candidate.version, outcome); });
        if (outcome == RegisteredOutcome::Candidate) candidates.push_back(std::move(candidate));
    }
}

RegisteredOutcome LauncherApp::examineRegistered(const RegistryRuntimeKey& key, const std::wstring& versionName,
                                                 bool useOtherView, const PathExistsTest& exists,
                                                 const std::vector<JreCandidate>& earlier, JreCandidate& candidate) {
    candidate.key = &key;
    candidate.versionName = versionName;
    candidate.version = versionFromKeyName(versionName, key.naming);
    const bool namedByVersion = key.naming == VersionNaming::JavaVersion;
    if (namedByVersion && !settings_.versionRange.admits(candidate.version)) return RegisteredOutcome::OutsideRange;
    std::wstring home = readRegisteredHome(key, versionName, useOtherView);
    if (home.empty()) return RegisteredOutcome::NoHome;
    candidate.home = home;
    // Installers number their products their own way; the runtime's own
    // release file tells the Java version.
    if (!namedByVersion) candidate.version = releaseVersionOf(home).value_or(candidate.version);
    if (!settings_.versionRange.admits(candidate.version)) return RegisteredOutcome::OutsideRange;
    const RuntimeKind kind =
        runtimeKindOf(key, key.kind == RuntimeKind::ByContents && exists(home + std::wstring(compilerMarker)));
    if (!isKindSearched(kind, settings_.sources)) return RegisteredOutcome::KindNotSearched;
    // A runtime registered under a classic key and its own vendor's key is
    // one runtime; the classic keys keep their candidates as they always had.
    if (!key.classic && findSameHome(earlier, home) != nullptr) return RegisteredOutcome::SameHome;
    const JvmLibraryChoice choice = chooseJvmLibrary(home, probeType(key, settings_.jvmType), exists);
    if (choice.path.empty()) return RegisteredOutcome::NoJvmLibrary;
    candidate.hasServerJvm = choice.hasServerJvm;
    candidate.favoured = isFavoured(key, kind, settings_.sources, settings_.vendors);
    return RegisteredOutcome::Candidate;
}

std::wstring LauncherApp::readRegisteredHome(const RegistryRuntimeKey& key, const std::wstring& versionName,
                                             bool useOtherView) {
    std::wstring path = std::wstring(key.path) + versionName;
    if (!key.homeSubkey.empty()) path += L"\\" + std::wstring(key.homeSubkey);
    RegKey versionKey;
    if (!versionKey.open(HKEY_LOCAL_MACHINE, path, registryView(useOtherView))) return {};
    const std::optional<std::wstring> value = versionKey.readString(std::wstring(key.homeValue).c_str());
    if (!value || value->empty()) return {};
    std::wstring home = withTrailingBackslash(*value);
    if (key.homeInJreFolder) home += L"jre\\";
    return home;
}

bool LauncherApp::tryJavaHome() {
    const std::wstring reference = L"%JAVA_HOME%";
    // The user's environment is the user's to change; an elevated start takes
    // the machine's own value.
    const std::wstring javaHome = elevatedStart_ ? machineJavaHome().value_or(L"") : expandedEnvironment(reference);
    const bool isSet = !javaHome.empty() && javaHome != reference;
    report_.note([&] {
        return std::wstring(elevatedStart_ ? L"4. JAVA_HOME of the machine (an elevated start): " : L"4. JAVA_HOME: ") +
               (isSet ? javaHome : std::wstring(L"(not set)"));
    });
    if (!isSet) return false;
    const std::wstring home = withTrailingBackslash(javaHome);
    const std::wstring marker = home + std::wstring(javaLibraryMarker);
    const bool exists = entryExists(marker);
    report_.note([&] { return presence(marker, exists); });
    return exists && useRuntime(home, true);
}

void LauncherApp::checkJvmMachine() {
    handOverToPair_ = false;
    if (settings_.pairProduct.empty()) return;
    const std::optional<std::uint16_t> machine = imageMachine(jvmLibraryPath_);
    const bool fitsPair = handsOverToPair(machine, imageMachine(settings_.pairProduct), ownMachine);
    handOverToPair_ = fitsPair && !startedByHandOver_;
    report_.note([&] {
        if (fitsPair) return handOverText();
        if (machine && *machine != ownMachine) {
            return std::wstring(L"    Built for another machine than the Pair Product's too: the launch stays here.");
        }
        return std::wstring(L"    Built for this launcher's machine (or not a PE image).");
    });
}

std::wstring LauncherApp::handOverText() const {
    return handOverToPair_ ? L"    The launch goes to the Pair Product."
                           : L"    For the Pair Product, but a hand-over started this launcher: it hands over no more.";
}

}  // namespace zelt
