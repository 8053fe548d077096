#pragma once
// The launch as its settings decide it: every setting that the launch uses,
// read once, before anything of the launch is prepared. Each step takes the
// part it needs, and nothing reads the settings files again. Texts that are
// expanded later, once the environment is prepared, stay as written. The
// settings are read into it by readLaunchPlan (config/launch_plan_reader.h).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/plain/text.h"
#include "config/plain/java_version.h"
#include "config/plain/jvm_type.h"
#include "config/plain/per_user_path.h"
#include "config/plain/source_flags.h"

namespace zelt {

// The per-user settings files of a launch.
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

// The user's own VM parameters, from the per-user settings file. They
// follow the settings file's, so that a later -Xmx wins.
struct UserVmParameters {
    std::wstring file;
    std::wstring parameters;  // as written; split and expanded as the settings file's
};

// What the runtime search looks for.
struct RuntimeSettings {
    std::wstring jrePath;  // absolute: a relative one is made so beside the executable
    JvmType jvmType = JvmType::Default;
    JavaVersionRange versionRange;
    RuntimeSourceFlags sources;
    VendorFlags vendors;
    bool classicRegistrySearch = false;  // "Registry Search" is "classic"
};

// The class the program starts with.
struct MainClass {
    // As the program names it ("com.example.Main"); empty for the one that a
    // module's descriptor names.
    std::wstring name;
    // "Main Class" named a module ("module/pkg.Class", or "module/"): the
    // program starts as with java --module.
    std::wstring module;
    // The main jar's manifest named it: the program starts as with java -jar.
    std::wstring jar;
};

// Where the Java program's standard output and error go: "Output File" and
// "Error File", with their "Append" switches.
struct OutputFiles {
    std::wstring outputFile;  // empty: standard output stays as it is
    bool appendOutput = false;
    std::wstring errorFile;  // empty: standard error stays as it is
    bool appendError = false;
};

// What the VM's options and the program's arguments are made of, as
// written: the option assembly expands them.
struct VmSettings {
    std::wstring classPath;
    bool embeddedJar = false;
    std::wstring parameters;  // "Virtual Machine Parameters"
    UserVmParameters userParameters;
    // Composed and expanded while the environment is prepared.
    std::wstring libraryPath;
    std::wstring systemPath;
    OutputFiles outputFiles;
    std::wstring extraArguments;  // "Cmd"
    bool classDataSharingOff = false;  // "Class Data Sharing" is "no"
    // The folders above the application's class-data archives, top first,
    // the archives' own last; empty without a local application-data folder.
    TextList classDataFolders;
};

// The splash, read from the settings file alone, as written.
struct SplashSettings {
    std::wstring image;
    bool shadow = false;
    bool prefersNative = false;
    // The two switches as written, for the report.
    std::wstring shadowText;
    std::wstring prefersNativeText;
};

// How the service starts at boot.
enum class ServiceStart { Automatic, DelayedAutomatic, OnDemand };

// The "Service" section: the service as --install-service registers it, and
// how long a stop may take.
struct ServiceSettings {
    std::wstring name;         // "Service Name"; default: the executable's name without ".exe"
    std::wstring displayName;  // "Display Name"; default: "Product Name", else the name
    std::wstring description;
    ServiceStart start = ServiceStart::Automatic;
    std::wstring account;  // empty: LocalSystem
    // From a stop to the process's end, at most; then the launcher ends it.
    std::uint32_t stopTimeoutMs = 20000;
    // "Stop Class": a stop calls its static "Stop Method" (default "stop")
    // instead of Runtime.exit, and the program ends by itself. Empty: exit.
    std::wstring stopClass;
    std::wstring stopMethod;
    // A failure (a non-zero exit code) restarts the service after this
    // time; 0: no restart.
    std::uint32_t restartDelayMs = 60000;
    // Windows' own when empty.
    std::optional<std::uint32_t> preshutdownTimeoutMs;
};

// "Start Type": "auto", "delayed" or "demand"; anything else is automatic.
ServiceStart serviceStartOf(std::wstring_view text);

// The executable's file name without its extension: "C:\\App\\MyService.exe"
// gives "MyService", the service's default name.
std::wstring executableStem(std::wstring_view executable);

struct LaunchPlan {
    std::wstring executable;
    std::wstring settingsFile;
    bool isService = false;  // "Application Type" is "service"
    PerUserFiles perUser;
    RuntimeSettings runtime;
    // "Main Jar", absolute (relative ones beside the executable), or the
    // executable itself with "Embedded Jar"; empty when there is none. It
    // goes first on the class path, and with no "Main Class" its manifest
    // names the main class, as for java -jar.
    std::wstring mainJar;
    // As "Main Class" names it; empty when the main jar is to name it.
    MainClass mainClass;
    VmSettings vm;
    SplashSettings splash;
    bool singleInstance = false;  // never for a service
    bool failureCheck = false;
    bool overrideWorkingDir = false;
    std::wstring pairProduct;  // absolute, as mainJar
    bool waitForPair = false;
    // "Restart Exit Code": System.exit with it starts the launch again.
    // Never for a service, which is the service manager's to restart: a copy
    // started by the launcher would run outside it.
    std::optional<std::int32_t> restartExitCode;
    // "Application ID": the process's explicit AppUserModelID.
    std::wstring applicationId;
    ServiceSettings service;
};

// Whether the settings name a main class, or a main jar whose manifest is to
// name it: without either the launch cannot go on.
bool namesMainClass(const LaunchPlan& plan);

}  // namespace zelt
