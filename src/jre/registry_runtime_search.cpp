#include "jre/registry_runtime_search.h"

#include <unordered_map>

#include "base/plain/path.h"
#include "jre/plain/runtime_version.h"
#include "win/directory_search.h"
#include "win/mapped_view.h"
#include "win/reg_key.h"

namespace zelt {
namespace {

// The registry view of the other machine, where the paired launcher's
// runtimes are registered.
#ifdef _WIN64
constexpr REGSAM otherRegistryView = KEY_WOW64_32KEY;
constexpr std::wstring_view ownViewName = L"64-bit";
constexpr std::wstring_view otherViewName = L"32-bit";
#else
constexpr REGSAM otherRegistryView = KEY_WOW64_64KEY;
constexpr std::wstring_view ownViewName = L"32-bit";
constexpr std::wstring_view otherViewName = L"64-bit";
#endif

constexpr std::wstring_view compilerMarker = L"bin\\javac.exe";
constexpr std::wstring_view releaseFile = L"release";

REGSAM registryView(bool useOtherView) { return useOtherView ? otherRegistryView : 0; }

std::optional<JavaVersion> releaseVersionOf(const std::wstring& home) {
    MappedView file;
    if (!file.open(home + std::wstring(releaseFile))) return std::nullopt;
    return releaseFileVersion({reinterpret_cast<const char*>(file.data()), file.size()});
}

// The version subkeys of every key of the table, in table order; the keys
// that the settings do not search are not opened.
std::vector<RegisteredNames> registeredNames(const RuntimeSettings& settings, bool useOtherView) {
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

// The runtime folder a version subkey registers, with its "\"; empty when
// none is registered.
std::wstring readRegisteredHome(const RegistryRuntimeKey& key, const std::wstring& versionName,
                               std::wstring_view homeSubkey, bool useOtherView) {
    std::wstring path = std::wstring(key.path) + versionName;
    if (!homeSubkey.empty()) path += L"\\" + std::wstring(homeSubkey);
    RegKey versionKey;
    if (!versionKey.open(HKEY_LOCAL_MACHINE, path, registryView(useOtherView))) return {};
    const std::optional<std::wstring> value = versionKey.readString(std::wstring(key.homeValue).c_str());
    if (!value || value->empty()) return {};
    std::wstring home = withTrailingBackslash(*value);
    if (key.homeInJreFolder) home += L"jre\\";
    return home;
}

}  // namespace

std::optional<JreCandidate> RegistryRuntimeSearch::search(bool useOtherView) {
    // The other view only matters when there is a paired launcher to take
    // the runtimes registered there.
    if (useOtherView && !hasPairProduct_) {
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
    return !report_.enabled() && homesCanWait(registered, settings_.jvmType)
               ? pickRegisteredByName(registered, useOtherView, exists)
               : pickRegistered(registered, useOtherView, exists);
}

std::optional<JreCandidate> RegistryRuntimeSearch::pickRegistered(const std::vector<RegisteredNames>& registered,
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

std::optional<JreCandidate> RegistryRuntimeSearch::pickRegisteredByName(
    const std::vector<RegisteredNames>& registered, bool useOtherView, const PathExistsTest& exists) {
    std::vector<JreCandidate> candidates =
        candidatesByName(registered, settings_.versionRange, settings_.sources, settings_.vendors);
    orderCandidates(candidates, settings_.sources.mixSources, settings_.jvmType);
    return pickCompleteCandidate(candidates, settings_.versionRange, [&](JreCandidate& candidate) {
        JreCandidate complete;
        // Classic keys: no other candidate is needed for the same-folder check,
        // and the home value lies in the version subkey itself.
        if (examineRegistered(*candidate.key, candidate.versionName, {}, useOtherView, exists, {}, complete) !=
            RegisteredOutcome::Candidate) {
            return false;
        }
        candidate = std::move(complete);
        return true;
    });
}

void RegistryRuntimeSearch::collectCandidates(const RegisteredNames& names, bool useOtherView,
                                              const PathExistsTest& exists, std::vector<JreCandidate>& candidates) {
    const RegistryRuntimeKey& key = *names.key;
    report_.note([&] { return L"    " + std::wstring(key.path) + (names.opened ? L":" : L": no such key"); });
    const std::size_t subkeys = homeSubkeyCount(key);
    for (const std::wstring& name : names.names) {
        bool noted = false;
        for (std::size_t i = 0; i < subkeys; ++i) {
            const std::wstring_view subkey = key.homeSubkeys[i];
            JreCandidate candidate;
            const RegisteredOutcome outcome =
                examineRegistered(key, name, subkey, useOtherView, exists, candidates, candidate);
            // A release holds the runtime of one JVM as a rule: the others'
            // missing subkeys are worth no line, unless none is there.
            if (outcome == RegisteredOutcome::NoHome && (noted || i + 1 < subkeys)) continue;
            noted = true;
            report_.note([&] {
                const bool named = subkeys > 1 && outcome != RegisteredOutcome::NoHome;
                return registeredLine(named ? name + L"\\" + std::wstring(subkey) : name, candidate.home,
                                      candidate.version, outcome);
            });
            if (outcome == RegisteredOutcome::Candidate) candidates.push_back(std::move(candidate));
        }
    }
}

RegisteredOutcome RegistryRuntimeSearch::examineRegistered(const RegistryRuntimeKey& key,
                                                           const std::wstring& versionName,
                                                           std::wstring_view homeSubkey, bool useOtherView,
                                                           const PathExistsTest& exists,
                                                           const std::vector<JreCandidate>& earlier,
                                                           JreCandidate& candidate) {
    candidate.key = &key;
    candidate.versionName = versionName;
    candidate.homeSubkey = homeSubkey;
    candidate.version = versionFromKeyName(versionName, key.naming);
    const bool namedByVersion = key.naming == VersionNaming::JavaVersion;
    if (namedByVersion && !settings_.versionRange.admits(candidate.version)) return RegisteredOutcome::OutsideRange;
    std::wstring home = readRegisteredHome(key, versionName, homeSubkey, useOtherView);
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
    // one runtime; the classic keys' runtimes each count, even two of one
    // folder.
    if (!key.classic && findSameHome(earlier, home) != nullptr) return RegisteredOutcome::SameHome;
    const JvmLibraryChoice choice = chooseJvmLibrary(home, probeType(key, settings_.jvmType), exists);
    if (choice.path.empty()) return RegisteredOutcome::NoJvmLibrary;
    candidate.hasServerJvm = choice.hasServerJvm;
    candidate.favoured = isFavoured(key, kind, settings_.sources, settings_.vendors);
    return RegisteredOutcome::Candidate;
}

}  // namespace zelt
