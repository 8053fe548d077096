#pragma once
// The values the launch decides on, read once from its settings.
#include <cstdint>
#include <optional>
#include <string>

#include "config/java_version.h"
#include "config/jvm_type.h"
#include "config/per_user_path.h"
#include "config/source_flags.h"

namespace zelt {

class LayeredSettings;

// The user's own VM parameters, from the per-user settings file. They
// follow the settings file's, so that a later -Xmx wins.
struct UserVmParameters {
    std::wstring file;
    std::wstring parameters;  // as written; split and expanded as the settings file's
};

// The per-user settings files of a launch, decided once.
struct PerUserFiles {
    // Whether this start reads and writes them: a service has no user of its
    // own, and an elevated start trusts nothing that the user can write.
    bool used = false;
    // This executable's, and the folders a write makes first; the file is
    // empty without a roaming application-data folder.
    PerUserSettingsPath own;
    // The paired launcher's, in the same folders; empty without a "Pair
    // Product".
    std::wstring pair;
    // The own file held "JRE Path": its pick decides.
    bool holdsJrePath = false;
};

struct LauncherSettings {
    JvmType jvmType = JvmType::Default;
    std::wstring mainClass;  // with "/" between its parts
    // "Main Jar", absolute (relative ones beside the executable), or the
    // executable itself with "Embedded Jar"; empty when there is none. It
    // goes first on the class path, and with no "Main Class" its manifest
    // names the main class, as for java -jar.
    std::wstring mainJar;
    // The main class came from the main jar's manifest.
    bool mainClassFromJar = false;
    // "Main Class" named a module ("module/pkg.Class", or "module/" for the
    // main class of its descriptor): the program starts as with java
    // --module, and mainClass is empty for a module alone.
    std::wstring mainModule;
    JavaVersionRange versionRange;
    bool isService = false;
    RuntimeSourceFlags sources;
    VendorFlags vendors;
    bool classicRegistrySearch = false;  // "Registry Search" is "classic"
    std::wstring productName;
    std::wstring productCode;
    std::wstring jrePath;  // absolute: a relative one is made so beside the executable
    std::wstring libraryPath;
    std::wstring systemPath;
    std::wstring pairProduct;  // absolute, as jrePath
    bool waitForPair = false;
    bool failureCheck = false;
    bool overrideWorkingDir = false;
    PerUserFiles perUser;
    UserVmParameters userVmParameters;
    // "Restart Exit Code": System.exit with it starts the launch again.
    std::optional<std::int32_t> restartExitCode;
    // "Application ID": the process's explicit AppUserModelID.
    std::wstring applicationId;
};

// Reads the settings from the layered store, in the order of the fields
// that decide the runtime search first. The per-user settings file of the
// executable, unless this is a service or an elevated start (which trusts
// nothing a user can write), gives "JRE Path" when it holds the key, and the
// user's VM parameters. False when there is neither a "Main Class" nor a main
// jar: the launch cannot go on, and only the settings read before it are
// filled in.
bool readLauncherSettings(const LayeredSettings& store, const std::wstring& executable, bool elevatedStart,
                          LauncherSettings& settings);

}  // namespace zelt
