#pragma once
// Which registered runtimes compete, and in which order one of them is taken:
// the data and rules of the registry search, free of any registry access.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/source_flags.h"
#include "jre/java_version.h"
#include "jre/jvm_library_choice.h"

namespace zelt {

enum class RuntimeKind { Jdk, Jre };
enum class Vendor { JavaSoft, JRockit, Ibm };

// One vendor key under HKEY_LOCAL_MACHINE whose subkeys name registered
// runtimes by version.
struct RegistryRuntimeKey {
    std::wstring_view path;
    RuntimeKind kind;
    Vendor vendor;
    bool homeInJreFolder;      // the runtime lies in the "jre\" folder of JavaHome
    bool favourServerAsDefault;  // FavorServer is probed in the Default order
};

inline constexpr std::array<RegistryRuntimeKey, 7> registryRuntimeKeys{{
    {L"Software\\JavaSoft\\JDK\\", RuntimeKind::Jdk, Vendor::JavaSoft, false, false},
    {L"Software\\JavaSoft\\JRE\\", RuntimeKind::Jre, Vendor::JavaSoft, false, false},
    {L"Software\\JavaSoft\\Java Development Kit\\", RuntimeKind::Jdk, Vendor::JavaSoft, true, false},
    {L"Software\\JavaSoft\\Java Runtime Environment\\", RuntimeKind::Jre, Vendor::JavaSoft, false, true},
    {L"Software\\JRockit\\Java Runtime Environment\\", RuntimeKind::Jre, Vendor::JRockit, false, false},
    {L"Software\\JRockit\\Java Development Kit\\", RuntimeKind::Jdk, Vendor::JRockit, true, false},
    {L"Software\\IBM\\Java2 Runtime Environment\\", RuntimeKind::Jre, Vendor::Ibm, false, false},
}};

// Whether the key is opened at all: its kind and its vendor must be searched.
bool isSearched(const RegistryRuntimeKey& key, const RuntimeSourceFlags& sources, const VendorFlags& vendors);

// Whether runtimes of the key are favoured: the favoured kind of the
// favoured vendor.
bool isFavoured(const RegistryRuntimeKey& key, const RuntimeSourceFlags& sources, const VendorFlags& vendors);

// The JVM type a runtime of this key is probed with.
JvmType probeType(const RegistryRuntimeKey& key, JvmType configured);

// One registered runtime that passed the filters.
struct JreCandidate {
    JavaVersion version;
    std::wstring home;  // ends with "\"
    bool hasServerJvm = false;
    bool favoured = false;
};

// Stable sort: favoured ones first (when sources mix), then, for FavorServer,
// those with a server JVM, then higher versions first.
void orderCandidates(std::vector<JreCandidate>& candidates, bool mixSources, JvmType jvmType);

// Orders the list and takes the first candidate that the first matching entry
// of the preferred list names, else the first one; nothing for an empty list.
std::optional<JreCandidate> selectCandidate(std::vector<JreCandidate> candidates, const JavaVersionRange& range,
                                            bool mixSources, JvmType jvmType);

}  // namespace zelt
