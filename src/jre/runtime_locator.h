#pragma once
// The search for a Java runtime: the configured folder, a runtime shipped
// beside the executable, the vendors' registry keys and JAVA_HOME, each step
// noting in the start-up report what it saw. The last resort, asking the
// user, is the runtime-not-found dialog's (ask_for_runtime.h).
#include <optional>
#include <string>

#include "config/launcher_settings.h"
#include "report/startup_report.h"

namespace zelt {

// The runtime a launch goes on with.
struct RuntimeChoice {
    std::wstring jvmLibraryPath;
    // The library is built for the paired launcher's machine: the launch
    // goes to that launcher ("Pair Product").
    bool handOverToPair = false;
    // Its feature release (8, 17, 25) from its "release" file; 0 when that
    // cannot be read. Known only when the launch hosts the VM itself.
    int feature = 0;
};

// What the search may trust and do, by how this launcher was started.
struct SearchRules {
    // An elevated start of a launcher built to ask for elevation: the user's
    // JAVA_HOME is not trusted, the machine's is read instead.
    bool elevatedStart = false;
    // Another launcher's hand-over started this one: the launch is never
    // handed on again, so that two launchers cannot pass it back and forth.
    bool startedByHandOver = false;
};

class RuntimeLocator {
public:
    RuntimeLocator(const LauncherSettings& settings, const std::wstring& executable, StartupReport& report,
                   SearchRules rules)
        : settings_(settings), executable_(executable), report_(report), rules_(rules) {}

    // Steps 1 to 4 of the search, without asking the user: the runtime
    // chosen, or nothing when none fits.
    std::optional<RuntimeChoice> search();

    // The choice for a JVM library that the user picked.
    RuntimeChoice choose(const std::wstring& jvmLibraryPath);

private:
    bool tryConfiguredPath();
    bool tryBesideExecutable();
    bool tryRegistry();
    bool tryJavaHome();
    // Takes the JVM library of the runtime folder home when it has one of the
    // configured type.
    bool useRuntime(const std::wstring& home, bool checkMachine);
    // Hands the launch over when a pair product exists and the chosen JVM
    // library is built for the pair's machine rather than this launcher's.
    void checkJvmMachine();
    // The report's line on a runtime meant for the Pair Product.
    std::wstring handOverText() const;

    const LauncherSettings& settings_;
    const std::wstring& executable_;
    StartupReport& report_;
    const SearchRules rules_;
    RuntimeChoice choice_;
};

}  // namespace zelt
