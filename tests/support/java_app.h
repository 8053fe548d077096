// An application folder with a Java runtime of our own making: the launcher
// under the app's name, its INI, and the test runtime's jvm.dll where a
// scenario wants it. Runs the launcher and hands back what the test runtime
// recorded.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app_folder.h"
#include "launch.h"
#include "startup_report.h"
#include "test_report.h"

namespace zelt::test {

// The test runtime's files in this build.
std::wstring testJvmDll();        // exports the boot-loader lookup
std::wstring testJvmNoBootDll();  // does not
std::wstring testJavaDll();       // the bin\java.dll marker
// The i686 build of the test runtime: a JVM library of the other machine.
std::wstring testJvm32Dll();
// A Java program's native library (zelt_native.dll) and the DLL it imports
// (zelt_native_dep.dll), in folders of their own.
std::wstring testNativeLibrary();
std::wstring testNativeDependency();
// The shell's AppUserModelID calls as Windows answers them (shell32.dll),
// for a launcher that Wine is told to give it to.
std::wstring testShellLibrary();
// A stand-in for a paired launcher (tests/support/pair_probe.cpp).
std::wstring pairProbe();
// The console twin of the launcher under test (zelt64c.exe), and the program
// that runs a console program in a console of its own
// (tests/support/console_probe.cpp).
std::wstring consoleLauncher();
std::wstring consoleProbe();
// A launcher built with tests/scenario/builtin_settings.ini as its built-in
// settings.
std::wstring builtInSettingsLauncher();
// The launcher built to ask for elevation (requireAdministrator).
std::wstring elevatedLauncher();
// zelt-pack.exe, the packaging tool, cross-built with the launcher.
std::wstring packTool();
// The output folder of the example project (examples/hello) and its source
// folder, both ending with '\\'.
std::wstring exampleOutputFolder();
// The same example built from the release archive with find_package(Zelt).
std::wstring archiveExampleOutputFolder();
std::wstring exampleSourceFolder();
// The folder of the user guide's settings files (docs/recipes), ending with '\\'.
std::wstring recipesFolder();

// Kinds of JVM library a runtime folder can hold, by their folder under bin.
inline constexpr std::wstring_view serverJvm = L"server";
inline constexpr std::wstring_view clientJvm = L"client";

struct JavaRun {
    std::optional<std::uint32_t> exitCode;
    testjvm::TestReport report;
};

class JavaApp {
public:
    explicit JavaApp(std::wstring_view exeName = L"MyApp.exe", std::wstring_view launcher = {})
        : folder_(exeName, launcher) {}

    AppFolder& folder() { return folder_; }
    const AppFolder& folder() const { return folder_; }

    // A runtime under relativeHome: bin\java.dll and bin\<kind>\jvm.dll (the
    // test runtime, or `dll` when given). Returns the runtime's full path.
    std::wstring installRuntime(std::wstring_view relativeHome, std::wstring_view kind = serverJvm,
                                std::wstring_view dll = {}) const;

    // Where the test runtime writes its report for runs of this app.
    std::wstring reportPath() const { return folder_.path(L"report.txt"); }

    // Starts the launcher with the report path in its environment.
    Process launch(LaunchOptions options = {}) const;
    // Starts it, waits for it to end (failing the test on a window or a
    // hang), and reads the lines that this run added to the report.
    JavaRun run(LaunchOptions options = {}) const;
    // The whole report, every run's lines.
    testjvm::TestReport report() const;

private:
    AppFolder folder_;
};

// Text helpers for assertions on the report.
std::u16string u16(std::wstring_view text);

}  // namespace zelt::test
