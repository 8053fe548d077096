#pragma once
// The search for a Java runtime: the configured folder, a runtime shipped
// beside the executable, the vendors' registry keys and JAVA_HOME, each step
// noting in the start-up report what it saw. The last resort, asking the
// user, is the runtime-not-found dialog's (ask_for_runtime.h).
#include <optional>
#include <string>
#include <vector>

#include "config/plain/launch_plan.h"
#include "jre/plain/foreign_runtime.h"
#include "report/startup_report.h"

namespace zelt {

// The runtime a launch goes on with.
struct RuntimeChoice {
    std::wstring jvmLibraryPath;
    // The library is built for the paired launcher's machine: the launch
    // goes to that launcher ("Pair Product").
    bool handOverToPair = false;
};

// What the search found: the runtime, and the runtimes for another system
// that it met where a runtime was expected, which tell why none was found.
struct SearchOutcome {
    std::optional<RuntimeChoice> choice;
    std::vector<ForeignRuntime> foreignRuntimes;
};

// How the user learns that no runtime was found: the runtime-not-found
// dialog, a console twin's text on the standard error, or both when the
// console is the twin's alone.
enum class NotFoundAnswer { Dialog, ConsoleText, ConsoleTextAndDialog };

// What the search may trust and do, by how this launcher was started.
struct SearchRules {
    // An elevated start of a launcher built to ask for elevation: the user's
    // JAVA_HOME is not trusted, the machine's is read instead.
    bool elevatedStart = false;
    // Another launcher's hand-over started this one: the launch is never
    // handed on again, so that two launchers cannot pass it back and forth.
    bool startedByHandOver = false;
    // What follows a search that finds nothing, for the report.
    NotFoundAnswer notFound = NotFoundAnswer::Dialog;
};

class RuntimeLocator {
public:
    RuntimeLocator(const LaunchPlan& plan, StartupReport& report, SearchRules rules)
        : plan_(plan), report_(report), rules_(rules) {}

    // Steps 1 to 4 of the search, without asking the user: the runtime
    // chosen, or nothing when none fits.
    SearchOutcome search();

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
    // A step expected a runtime in home and found none it can load: one for
    // another system may lie there.
    void lookedForRuntimeIn(const std::wstring& home);
    // Notes and keeps the runtime in home when it is built for another
    // system; it is kept once, however many steps look at it.
    void checkForeignRuntime(const std::wstring& home);

    const LaunchPlan& plan_;
    StartupReport& report_;
    const SearchRules rules_;
    RuntimeChoice choice_;
    std::vector<ForeignRuntime> foreignRuntimes_;
    // Homes to check once the search has found nothing.
    std::vector<std::wstring> uncheckedHomes_;
};

}  // namespace zelt
