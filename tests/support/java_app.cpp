#include "java_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "scenario_paths.h"
#include "scenario_paths.generated.h"
#include "text_convert.h"

namespace zelt::test {
namespace {

std::wstring fromBuild(const char* path) { return toWindowsPath(std::wstring(path, path + strlen(path))); }

}  // namespace

std::wstring testJvmDll() { return fromBuild(ZELT_SCENARIO_TESTJVM_PATH); }
std::wstring testJvmNoBootDll() { return fromBuild(ZELT_SCENARIO_TESTJVM_NOBOOT_PATH); }
std::wstring testJavaDll() { return fromBuild(ZELT_SCENARIO_TESTJAVA_PATH); }
std::wstring testJvm32Dll() { return fromBuild(ZELT_SCENARIO_TESTJVM32_PATH); }
std::wstring testNativeLibrary() { return fromBuild(ZELT_SCENARIO_TESTNATIVE_PATH); }
std::wstring testNativeDependency() { return fromBuild(ZELT_SCENARIO_TESTNATIVE_DEP_PATH); }
std::wstring testShellLibrary() { return fromBuild(ZELT_SCENARIO_TESTSHELL_PATH); }
std::wstring pairProbe() { return fromBuild(ZELT_SCENARIO_PAIR_PROBE_PATH); }
std::wstring consoleLauncher() { return fromBuild(ZELT_SCENARIO_CONSOLE_LAUNCHER_PATH); }
std::wstring consoleProbe() { return fromBuild(ZELT_SCENARIO_CONSOLE_PROBE_PATH); }
std::wstring builtInSettingsLauncher() { return fromBuild(ZELT_SCENARIO_BUILTIN_LAUNCHER_PATH); }
std::wstring elevatedLauncher() { return fromBuild(ZELT_SCENARIO_ELEVATED_LAUNCHER_PATH); }
std::wstring packTool() { return fromBuild(ZELT_SCENARIO_PACK_PATH); }
std::wstring exampleOutputFolder() { return fromBuild(ZELT_SCENARIO_EXAMPLE_DIR) + L"\\"; }
std::wstring archiveExampleOutputFolder() { return fromBuild(ZELT_SCENARIO_ARCHIVE_EXAMPLE_DIR) + L"\\"; }
std::wstring recipesFolder() { return fromBuild(ZELT_SCENARIO_RECIPES_DIR) + L"\\"; }
std::wstring exampleSourceFolder() { return fromBuild(ZELT_SCENARIO_EXAMPLE_SOURCE_DIR) + L"\\"; }

std::wstring JavaApp::installRuntime(std::wstring_view relativeHome, std::wstring_view kind,
                                     std::wstring_view dll) const {
    std::wstring home(relativeHome);
    if (!home.empty() && home.back() != L'\\') home.push_back(L'\\');
    folder_.copyFile(testJavaDll(), home + L"bin\\java.dll");
    folder_.copyFile(dll.empty() ? testJvmDll() : std::wstring(dll), home + L"bin\\" + std::wstring(kind) + L"\\jvm.dll");
    return folder_.path(home);
}

Process JavaApp::launch(LaunchOptions options) const {
    options.setEnvironment.emplace_back(L"ZELT_TESTJVM_REPORT", reportPath());
    return folder_.launch(options);
}

JavaRun JavaApp::run(LaunchOptions options) const {
    // The report file keeps the lines of every run in this folder: a run
    // answers with its own, so that one that loaded no VM shows none.
    const std::size_t earlierRuns = readBytes(reportPath()).value_or(std::string()).size();
    Process process = launch(std::move(options));
    JavaRun result;
    result.exitCode = process.waitForExit();
    if (!result.exitCode) {
        ADD_FAILURE() << "the launcher did not end: " << toUtf8(process.describe());
    }
    const std::string bytes = readBytes(reportPath()).value_or(std::string());
    result.report = testjvm::TestReport::parse(std::string_view(bytes).substr(std::min(earlierRuns, bytes.size())));
    return result;
}

testjvm::TestReport JavaApp::report() const {
    const auto bytes = readBytes(reportPath());
    return testjvm::TestReport::parse(bytes ? *bytes : std::string());
}

std::u16string u16(std::wstring_view text) { return std::u16string(text.begin(), text.end()); }

}  // namespace zelt::test
