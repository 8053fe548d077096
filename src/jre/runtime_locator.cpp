#include "jre/runtime_locator.h"

#include "base/plain/path.h"
#include "base/plain/reference_expansion.h"
#include "config/plain/settings_schema.h"
#include "jre/image_machine.h"
#include "jre/plain/candidate_order.h"
#include "jre/plain/jvm_library_choice.h"
#include "jre/plain/pe_machine.h"
#include "jre/plain/runtime_version.h"
#include "jre/plain/search_report.h"
#include "jre/registry_runtime_search.h"
#include "report/plain/report_text.h"
#include "win/directory_search.h"
#include "win/environment.h"
#include "win/file_io.h"
#include "win/reg_key.h"

namespace zelt {
namespace {

// The machine this launcher runs VMs of.
#ifdef _WIN64
constexpr std::uint16_t ownMachine = machineAmd64;
#else
constexpr std::uint16_t ownMachine = machineI386;
#endif

constexpr std::wstring_view javaLibraryMarker = L"bin\\java.dll";
constexpr wchar_t machineEnvironmentKey[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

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

// By NotFoundAnswer.
constexpr std::wstring_view notFoundTexts[] = {
    L"No runtime found: the user is asked (the JRE Not Found dialog).",
    L"No runtime found: the standard error tells what is needed and how to point the program at a runtime.",
    L"No runtime found: the standard error tells what is needed, and the user is asked (the JRE Not Found "
    L"dialog).",
};

std::wstring presence(const std::wstring& path, bool exists) {
    return L"    " + path + (exists ? L": present" : L": missing");
}

}  // namespace

SearchOutcome RuntimeLocator::search() {
    choice_ = {};
    foreignRuntimes_.clear();
    uncheckedHomes_.clear();
    report_.note([] { return L"Settings that decide the search:"; });
    report_.note([&] { return searchSettingLines(plan_); });
    const bool found = tryConfiguredPath() || tryBesideExecutable() || tryRegistry() || tryJavaHome();
    if (!found) {
        for (const std::wstring& home : uncheckedHomes_) checkForeignRuntime(home);
    }
    report_.note([&] {
        return found ? L"JVM library chosen: " + choice_.jvmLibraryPath
                     : std::wstring(notFoundTexts[static_cast<std::size_t>(rules_.notFound)]);
    });
    if (!found) return {std::nullopt, std::move(foreignRuntimes_)};
    return {choice_, {}};
}

RuntimeChoice RuntimeLocator::choose(const std::wstring& jvmLibraryPath) {
    choice_ = {jvmLibraryPath, false};
    checkJvmMachine();
    return choice_;
}

bool RuntimeLocator::useRuntime(const std::wstring& home, bool checkMachine) {
    const JvmLibraryChoice choice = chooseJvmLibrary(home, plan_.runtime.jvmType, entryExists);
    report_.note([&] {
        if (!choice.path.empty()) return L"    JVM library: " + choice.path;
        return L"    No JVM library for " + std::wstring(jvmTypeKey.key) + L" " + jvmTypeName(plan_.runtime.jvmType) +
               L" in " + home;
    });
    if (choice.path.empty()) {
        lookedForRuntimeIn(home);
        return false;
    }
    choice_.jvmLibraryPath = choice.path;
    if (checkMachine) checkJvmMachine();
    return true;
}

bool RuntimeLocator::tryConfiguredPath() {
    const std::wstring& jrePath = plan_.runtime.jrePath;
    report_.note([&] {
        return L"1. Configured runtime folder (" + std::wstring(jrePathKey.key) + L"): " + settingText(jrePath);
    });
    return !jrePath.empty() && useRuntime(withTrailingBackslash(jrePath), true);
}

bool RuntimeLocator::tryBesideExecutable() {
    report_.note([] { return L"2. A runtime beside the executable (its bin\\java.dll):"; });
    const std::wstring folder = folderOf(plan_.executable);
    for (const std::wstring& home : {folder, folder + L"jre\\"}) {
        const std::wstring marker = home + std::wstring(javaLibraryMarker);
        const bool exists = entryExists(marker);
        report_.note([&] { return presence(marker, exists); });
        // A runtime shipped with the application is taken to fit this process.
        if (exists) return useRuntime(home, false);
        lookedForRuntimeIn(home);
    }
    return false;
}

bool RuntimeLocator::tryRegistry() {
    report_.note([] { return L"3. Runtimes registered under HKEY_LOCAL_MACHINE:"; });
    RegistryRuntimeSearch registry(plan_.runtime, !plan_.pairProduct.empty(), report_);
    std::optional<JreCandidate> candidate = registry.search(false);
    if (!candidate) {
        candidate = registry.search(true);
        if (candidate) {
            choice_.handOverToPair = !rules_.startedByHandOver;
            report_.note([&] { return handOverText(); });
        }
    }
    return candidate && useRuntime(candidate->home, false);
}

bool RuntimeLocator::tryJavaHome() {
    const std::wstring reference = L"%JAVA_HOME%";
    // The user's environment is the user's to change; an elevated start takes
    // the machine's own value.
    const std::wstring javaHome =
        rules_.elevatedStart ? machineJavaHome().value_or(L"") : expandedEnvironment(reference);
    const bool isSet = !javaHome.empty() && javaHome != reference;
    report_.note([&] {
        return std::wstring(rules_.elevatedStart ? L"4. JAVA_HOME of the machine (an elevated start): "
                                                 : L"4. JAVA_HOME: ") +
               (isSet ? javaHome : std::wstring(L"(not set)"));
    });
    if (!isSet) return false;
    const std::wstring home = withTrailingBackslash(javaHome);
    const std::wstring marker = home + std::wstring(javaLibraryMarker);
    const bool exists = entryExists(marker);
    report_.note([&] { return presence(marker, exists); });
    if (exists) return useRuntime(home, true);
    lookedForRuntimeIn(home);
    return false;
}

void RuntimeLocator::checkJvmMachine() {
    choice_.handOverToPair = false;
    if (plan_.pairProduct.empty()) return;
    const std::optional<std::uint16_t> machine = imageMachine(choice_.jvmLibraryPath);
    const bool fitsPair = handsOverToPair(machine, imageMachine(plan_.pairProduct), ownMachine);
    choice_.handOverToPair = fitsPair && !rules_.startedByHandOver;
    report_.note([&] {
        if (fitsPair) return handOverText();
        if (machine && *machine != ownMachine) {
            return std::wstring(L"    Built for another machine than the Pair Product's too: the launch stays here.");
        }
        return std::wstring(L"    Built for this launcher's machine (or not a PE image).");
    });
}

std::wstring RuntimeLocator::handOverText() const {
    return choice_.handOverToPair
               ? L"    The launch goes to the Pair Product."
               : L"    For the Pair Product, but a hand-over started this launcher: it hands over no more.";
}

void RuntimeLocator::lookedForRuntimeIn(const std::wstring& home) {
    // A few file lookups each: the report has them at once, in the order of
    // the steps; otherwise only a search that finds nothing needs them.
    if (report_.enabled()) {
        checkForeignRuntime(home);
    } else {
        uncheckedHomes_.push_back(home);
    }
}

void RuntimeLocator::checkForeignRuntime(const std::wstring& home) {
    const std::optional<ForeignRuntime> foreign =
        foreignRuntimeIn(home, entryExists, readWholeFile(home + L"release", largestReleaseFile));
    if (!foreign) return;
    report_.note([&] { return foreignRuntimeLine(*foreign); });
    for (const ForeignRuntime& known : foreignRuntimes_) {
        if (sameHome(known.home, home)) return;
    }
    foreignRuntimes_.push_back(*foreign);
}

}  // namespace zelt
