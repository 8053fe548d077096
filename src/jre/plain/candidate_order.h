#pragma once
// Which registered runtimes compete, and in which order one of them is taken:
// the data and rules of the registry search, free of any registry access.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/plain/text.h"
#include "config/plain/java_version.h"
#include "config/plain/source_flags.h"
#include "jre/plain/jvm_library_choice.h"
#include "jre/plain/registry_runtime_keys.h"

namespace zelt {

// "Registry Search": Classic opens only the seven classic keys.
enum class RegistrySearch { AllVendors, Classic };

// Whether the key is opened at all: the search must include it, and its kind
// (any kind, for a key that does not tell) and its vendor must be searched.
bool isSearched(const RegistryRuntimeKey& key, const RuntimeSourceFlags& sources, const VendorFlags& vendors,
                RegistrySearch search);

// Whether a runtime of this kind (Jdk or Jre) is searched by "JVM Source".
bool isKindSearched(RuntimeKind kind, const RuntimeSourceFlags& sources);

// The kind of a runtime found under the key; hasCompiler tells whether its
// folder holds "bin\javac.exe", asked only for a key that does not tell.
RuntimeKind runtimeKindOf(const RegistryRuntimeKey& key, bool hasCompiler);

// Whether runtimes of this kind (Jdk or Jre) of the key's vendor are
// favoured: the favoured kind of the favoured vendor.
bool isFavoured(const RegistryRuntimeKey& key, RuntimeKind kind, const RuntimeSourceFlags& sources,
                const VendorFlags& vendors);

// The JVM type a runtime of this key is probed with.
JvmType probeType(const RegistryRuntimeKey& key, JvmType configured);

// One registered runtime that passed the filters.
struct JreCandidate {
    JavaVersion version;
    std::wstring home;  // ends with "\"
    bool hasServerJvm = false;
    bool favoured = false;
    const RegistryRuntimeKey* key = nullptr;  // where it was found
    std::wstring versionName;                 // the name of its version subkey
    std::wstring_view homeSubkey;             // below it, the one of its JVM
};

// Whether two runtime folders are the same: compared without regard to
// case (ASCII letters), "/" taken as "\", repeated backslashes and "."
// folders ignored, ".." folders resolved.
bool sameHome(std::wstring_view a, std::wstring_view b);

// The earlier candidate with the same folder, if any.
const JreCandidate* findSameHome(const std::vector<JreCandidate>& candidates, std::wstring_view home);

// Stable sort: favoured ones first (when sources mix), then, for FavorServer,
// those with a server JVM, then higher versions first.
void orderCandidates(std::vector<JreCandidate>& candidates, bool mixSources, JvmType jvmType);

// Takes the first candidate of an ordered list that the first matching entry
// of the preferred list names, else the first one; nothing for an empty list.
std::optional<JreCandidate> pickCandidate(const std::vector<JreCandidate>& ordered, const JavaVersionRange& range);

// What pickCandidate takes from the ordered list once the entries that
// complete rejects are left out. complete fills in an entry (its home, its
// JVM) and tells whether it competes; it is asked, in list order, about as
// few entries as the choice needs, each at most once.
std::optional<JreCandidate> pickCompleteCandidate(std::vector<JreCandidate>& ordered, const JavaVersionRange& range,
                                                  const std::function<bool(JreCandidate&)>& complete);

// The version subkeys enumerated under one vendor key of the table.
struct RegisteredNames {
    const RegistryRuntimeKey* key = nullptr;
    bool searched = false;  // the settings search this key
    bool opened = false;    // and it exists
    TextList names;
};

// Whether the registered runtimes' homes can be read only as the choice
// needs them: every key with names is a classic one, whose runtimes' kind,
// version and favour the key and the name tell and which no same-folder
// check ties together, and the order does not depend on the JVMs found
// (FavorServer).
bool homesCanWait(const std::vector<RegisteredNames>& registered, JvmType jvmType);

// The runtimes of the classic keys as far as their names tell: version,
// favour, key and name, without a home; versions outside the range are left
// out. In collection order.
std::vector<JreCandidate> candidatesByName(const std::vector<RegisteredNames>& registered,
                                           const JavaVersionRange& range, const RuntimeSourceFlags& sources,
                                           const VendorFlags& vendors);

// Orders the list and picks one (orderCandidates, then pickCandidate).
std::optional<JreCandidate> selectCandidate(std::vector<JreCandidate> candidates, const JavaVersionRange& range,
                                            bool mixSources, JvmType jvmType);

}  // namespace zelt
