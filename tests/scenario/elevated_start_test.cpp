// An elevated start trusts nothing that an unelevated process can write. The
// scenario launcher is built twice: asInvoker (the default) and, once more,
// requireAdministrator; and each is packed by zelt-pack with the other level
// in its manifest, which is then the level the launcher keeps to. Wine gives
// every process a fully elevated token, so a launcher whose manifest asks for
// elevation always makes an elevated start and the others show that the
// token alone decides nothing. Each source the launcher reads, with its
// outcome in every build.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "harness.h"
#include "java_app.h"

namespace zelt::test {
namespace {

constexpr std::uint32_t failedLaunch = 0xFFFFFFFFu;
constexpr int browseButton = 202;
constexpr int detailsLink = 207;
constexpr wchar_t machineEnvironment[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
constexpr wchar_t javaSoftJre[] = L"Software\\JavaSoft\\JRE";
// What a start ends with when it finds no runtime.
constexpr wchar_t askedForRuntime[] = L"(the dialog)";

enum class Build { AsInvoker, RequireAdministrator, PackedAsInvoker, PackedRequireAdministrator };

constexpr Build allBuilds[] = {Build::AsInvoker, Build::RequireAdministrator, Build::PackedAsInvoker,
                               Build::PackedRequireAdministrator};

const char* nameOf(Build build) {
    switch (build) {
    case Build::AsInvoker: return "asInvoker";
    case Build::RequireAdministrator: return "requireAdministrator";
    case Build::PackedAsInvoker: return "requireAdministrator packed as asInvoker";
    default: return "asInvoker packed as requireAdministrator";
    }
}

bool asksForElevation(Build build) { return build == Build::RequireAdministrator || build == Build::PackedRequireAdministrator; }

// The launcher of a packed build, made once a run: the compiled launcher of
// the other level with its manifest's level rewritten by zelt-pack.
std::wstring packedLauncher(Build build) {
    const bool toElevated = build == Build::PackedRequireAdministrator;
    const std::wstring from = toElevated ? launcherPath() : elevatedLauncher();
    const std::wstring packed = elevatedLauncher() + (toElevated ? L".packed-elevated.exe" : L".packed-invoker.exe");
    static bool made[2] = {};
    if (made[toElevated]) return packed;
    std::wstring command = L"\"" + packTool() + L"\" \"" + from + L"\" \"" + packed + L"\" --execution-level " +
                           (toElevated ? L"requireAdministrator" : L"asInvoker");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                        &process))
        throw HarnessError("zelt-pack did not start");
    WaitForSingleObject(process.hProcess, 120000);
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (exitCode != 0) throw HarnessError("zelt-pack did not pack " + toUtf8(from));
    made[toElevated] = true;
    return packed;
}

std::wstring launcherOf(Build build) {
    switch (build) {
    case Build::AsInvoker: return {};
    case Build::RequireAdministrator: return elevatedLauncher();
    default: return packedLauncher(build);
    }
}

// One application folder with the launcher of a build, its per-user files
// under the folder ("APPDATA" points there).
class ElevationApp {
public:
    explicit ElevationApp(Build build)
        : app(L"MyApp.exe", launcherOf(build)) {
        app.folder().writeFile(L"app.jar", "PK");
        // As on a real system, APPDATA exists; the launcher makes only the
        // folders below it.
        app.folder().makeFolder(L"appdata");
    }

    void writeIni(std::string_view runtimeSettings) const {
        app.folder().writeIni("[Product Information]\r\nProduct Name=Elevation Test\r\nProduct Code=E1\r\n"
                              "[Java Runtime Environment]\r\nMain Class=zelt.test.Report\r\nMaximum Version=any\r\n" +
                              std::string(runtimeSettings) + "\r\n[Class Path]\r\nClass Path=app.jar\r\n");
    }

    std::wstring perUserFolder() const { return app.folder().path(L"appdata\\Elevation Test\\E1"); }
    std::wstring perUserFile() const { return perUserFolder() + L"\\MyApp.ini"; }

    LaunchOptions options(std::vector<std::pair<std::wstring, std::wstring>> environment = {}) const {
        LaunchOptions launch{.setEnvironment = std::move(environment),
                             .removeEnvironment = {L"JAVA_HOME", L"ZELT_DIAGNOSE"}};
        launch.setEnvironment.emplace_back(L"APPDATA", app.folder().path(L"appdata"));
        for (const auto& variable : launch.setEnvironment) std::erase(launch.removeEnvironment, variable.first);
        return launch;
    }

    // The runtime folder whose JVM library ran, relative to the app folder,
    // or askedForRuntime after cancelling the dialog.
    std::wstring startedRuntime(LaunchOptions options) const {
        DeleteFileW(app.reportPath().c_str());
        Process process = app.launch(std::move(options));
        if (const auto dialog = process.waitForCaption(L"JRE Not Found")) {
            dialog->clickButton(IDCANCEL);
            EXPECT_EQ(process.waitForExit(), failedLaunch);
            return askedForRuntime;
        }
        EXPECT_EQ(process.waitForExit(), 0u) << toUtf8(process.describe());
        const std::u16string library = app.report().units("env.ZELT_JVM_PATH");
        const std::wstring path(library.begin(), library.end());
        const std::wstring base = app.folder().folder();
        const std::size_t bin = path.rfind(L"\\bin\\");
        if (path.rfind(base, 0) != 0 || bin == std::wstring::npos) return path;
        return path.substr(base.size(), bin - base.size());
    }

    JavaApp app;
};

// A runtime source: what it takes to offer a runtime there, and the runtime
// folder that each build starts with.
struct SourceCase {
    const char* name;
    std::function<void(ElevationApp&, std::vector<std::unique_ptr<ScopedRegistryKey>>&)> arrange;
    std::vector<std::pair<std::wstring, std::wstring>> environment;
    std::wstring asInvoker;
    std::wstring elevated;
};

std::wstring install(ElevationApp& e, std::wstring_view home) { return e.app.installRuntime(home); }

TEST(ElevatedStart, TakesTheRuntimeOnlyFromWhatAdministratorsCanChange) {
    using Keys = std::vector<std::unique_ptr<ScopedRegistryKey>>;
    const auto registered = [](ElevationApp& e, Keys& keys) {
        keys.push_back(std::make_unique<ScopedRegistryKey>(javaSoftJre));
        keys.back()->setString(L"1.8.0_291", L"JavaHome", install(e, L"registered"));
    };
    const auto machineJavaHome = [](std::wstring value, DWORD type = REG_SZ) {
        return [value, type](ElevationApp& e, Keys& keys) {
            install(e, L"machine");
            std::wstring text = value.empty() ? e.app.folder().path(L"machine") : value;
            keys.push_back(std::make_unique<ScopedRegistryKey>(machineEnvironment));
            keys.back()->setRaw(L"", L"JAVA_HOME", type,
                                std::string(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * 2));
            const std::wstring root = e.app.folder().folder();
            keys.back()->setString(L"ZELT_TEST_ROOT", root.substr(0, root.size() - 1));
        };
    };
    const SourceCase cases[] = {
        {"JRE Path of the per-user settings file",
         [&](ElevationApp& e, Keys& keys) {
             registered(e, keys);
             writeBytes(e.perUserFile(),
                        "[Java Runtime Environment]\r\nJRE Path=" + toUtf8(install(e, L"picked")) + "\r\n");
         },
         {},
         L"picked",
         L"registered"},
        {"the user's JAVA_HOME",
         [](ElevationApp& e, Keys&) { install(e, L"user"); },
         {{L"JAVA_HOME", L"@user"}},
         L"user",
         askedForRuntime},
        {"the machine's JAVA_HOME", machineJavaHome(L""), {}, askedForRuntime, L"machine"},
        // Its references are the machine's too, never the user's variables.
        {"the machine's JAVA_HOME with a reference",
         machineJavaHome(L"%ZELT_TEST_ROOT%\\machine", REG_EXPAND_SZ),
         {{L"ZELT_TEST_ROOT", L"C:\\elsewhere"}},
         askedForRuntime,
         L"machine"},
        {"JRE Path of the settings file, relative",
         [](ElevationApp& e, Keys&) {
             install(e, L"configured");
             e.writeIni("JRE Path=configured");
         },
         {},
         L"configured",
         L"configured"},
        {"JRE Path of the settings file, absolute",
         [](ElevationApp& e, Keys&) { e.writeIni("JRE Path=" + toUtf8(install(e, L"absolute"))); },
         {},
         L"absolute",
         L"absolute"},
        {"the runtime beside the executable", [](ElevationApp& e, Keys&) { install(e, L"jre"); }, {}, L"jre", L"jre"},
        {"the registry under HKEY_LOCAL_MACHINE", registered, {}, L"registered", L"registered"},
    };
    for (const Build build : allBuilds) {
        for (const SourceCase& c : cases) {
            SCOPED_TRACE(std::string(nameOf(build)) + ": " + c.name);
            ElevationApp e(build);
            e.writeIni("");
            Keys keys;
            c.arrange(e, keys);
            auto environment = c.environment;
            for (auto& variable : environment) {
                if (variable.second.starts_with(L"@")) variable.second = e.app.folder().path(variable.second.substr(1));
            }
            EXPECT_EQ(e.startedRuntime(e.options(environment)), asksForElevation(build) ? c.elevated : c.asInvoker);
        }
    }
}

// ZELT_DIAGNOSE names a file that an elevated start would create or overwrite.
TEST(ElevatedStart, IgnoresZeltDiagnose) {
    for (const Build build : allBuilds) {
        SCOPED_TRACE(nameOf(build));
        ElevationApp e(build);
        e.app.installRuntime(L"jre");
        e.writeIni("");
        const std::wstring report = e.app.folder().path(L"diagnose.txt");
        EXPECT_EQ(e.startedRuntime(e.options({{L"ZELT_DIAGNOSE", report}})), L"jre");
        EXPECT_EQ(e.app.folder().exists(L"diagnose.txt"), !asksForElevation(build));
    }
}

// The user's own VM parameters lie in the per-user file too.
TEST(ElevatedStart, IgnoresTheUsersVmParameters) {
    for (const Build build : {Build::AsInvoker, Build::RequireAdministrator}) {
        SCOPED_TRACE(nameOf(build));
        ElevationApp e(build);
        e.app.installRuntime(L"jre");
        e.writeIni("");
        writeBytes(e.perUserFile(), "[Java Runtime Environment+]\r\nVirtual Machine Parameters=-Dfrom.user=1\r\n");
        EXPECT_EQ(e.startedRuntime(e.options()), L"jre");
        const auto options = e.app.report().options();
        const bool taken = std::any_of(options.begin(), options.end(),
                                       [](const testjvm::ReportedOption& o) { return o.text == "-Dfrom.user=1"; });
        EXPECT_EQ(taken, build == Build::AsInvoker);
    }
}

// HotSpot reads JAVA_TOOL_OPTIONS and _JAVA_OPTIONS itself, and any user can
// set them for an unelevated process that then asks for elevation (an agent
// in JAVA_TOOL_OPTIONS would run with the elevated rights): an elevated start
// removes both before the VM loads; every other start leaves them to the VM,
// which puts the words of the first before the launcher's options and those
// of the second after them, as under java.
TEST(ElevatedStart, RemovesTheOptionVariablesTheVmReadsItself) {
    for (const Build build : allBuilds) {
        SCOPED_TRACE(nameOf(build));
        ElevationApp e(build);
        e.app.installRuntime(L"jre");
        e.writeIni("Virtual Machine Parameters=-Dfrom.settings=1");
        LaunchOptions options =
            e.options({{L"JAVA_TOOL_OPTIONS", L"-Dfrom.tool=1"}, {L"_JAVA_OPTIONS", L"\"-Dfrom.java=two words\""}});
        options.stderrPath = e.app.folder().path(L"err.txt");
        EXPECT_EQ(e.startedRuntime(options), L"jre");
        const std::vector<std::string> parsed = e.app.report().parsedOptions();
        const std::string err = e.app.folder().readFile(L"err.txt").value_or("");
        ASSERT_FALSE(parsed.empty());
        EXPECT_NE(std::find(parsed.begin(), parsed.end(), "-Dfrom.settings=1"), parsed.end());
        if (asksForElevation(build)) {
            EXPECT_EQ(std::find(parsed.begin(), parsed.end(), "-Dfrom.tool=1"), parsed.end());
            EXPECT_EQ(std::find(parsed.begin(), parsed.end(), "-Dfrom.java=two words"), parsed.end());
            EXPECT_EQ(err.find("Picked up"), std::string::npos) << err;
        } else {
            EXPECT_EQ(parsed.front(), "-Dfrom.tool=1");
            EXPECT_EQ(parsed.back(), "-Dfrom.java=two words");
            EXPECT_NE(err.find("Picked up JAVA_TOOL_OPTIONS: -Dfrom.tool=1\n"), std::string::npos) << err;
            EXPECT_NE(err.find("Picked up _JAVA_OPTIONS: \"-Dfrom.java=two words\"\n"), std::string::npos) << err;
        }
    }
}

// The class-data archive lies in the user's local application-data folder,
// which any process of the user can write: an elevated start neither maps
// one nor has the VM write one, even when an unelevated start of the same
// application made it.
TEST(ElevatedStart, NeitherMapsNorWritesAClassDataArchive) {
    ElevationApp e(Build::RequireAdministrator);
    e.app.installRuntime(L"jre");
    e.app.folder().writeFile(L"jre\\release", "JAVA_VERSION=\"17.0.1\"\n");
    e.app.folder().writeFile(L"jre\\bin\\server\\classes.jsa", "base");
    e.app.folder().makeFolder(L"local");
    e.writeIni("");
    const LaunchOptions options = e.options({{L"LOCALAPPDATA", e.app.folder().path(L"local")}});
    const auto startAs = [&](const std::wstring& launcher) {
        SCOPED_TRACE(toUtf8(launcher));
        e.app.folder().copyFile(launcher, L"MyApp.exe");
        EXPECT_EQ(e.startedRuntime(options), L"jre");
        return e.app.report();
    };
    for (int run = 0; run < 2; ++run) {
        const testjvm::TestReport elevated = startAs(elevatedLauncher());
        EXPECT_FALSE(elevated.flag("cds.mapped"));
        EXPECT_EQ(elevated.value("cds.written"), "");
    }
    EXPECT_NE(startAs(launcherPath()).value("cds.written"), "");
    EXPECT_TRUE(startAs(launcherPath()).flag("cds.mapped"));
    EXPECT_FALSE(startAs(elevatedLauncher()).flag("cds.mapped"));
}

// The dialog's pick is remembered where the next start of the same build
// reads it: for an elevated start, in the settings file beside the
// executable, as for a service.
TEST(ElevatedStart, RemembersThePickInTheSettingsFileBesideTheExecutable) {
    for (const Build build : allBuilds) {
        SCOPED_TRACE(nameOf(build));
        ElevationApp e(build);
        e.writeIni("");
        const std::wstring picked = e.app.installRuntime(L"picked");
        Process process = e.app.launch(e.options());
        const auto dialog = process.waitForCaption(L"JRE Not Found");
        ASSERT_TRUE(dialog) << toUtf8(process.describe());
        ASSERT_TRUE(pickFolder(process, *dialog, browseButton, picked)) << toUtf8(process.describe());
        ASSERT_TRUE(dialog->clickButton(IDOK));
        EXPECT_EQ(process.waitForExit(), 0u) << toUtf8(process.describe());

        const std::string line = "JRE Path=" + toUtf8(picked);
        const std::string settings = e.app.folder().readFile(L"MyApp.ini").value_or("");
        const std::string perUser = readBytes(e.perUserFile()).value_or("");
        EXPECT_EQ(settings.find(line) != std::string::npos, asksForElevation(build)) << settings;
        EXPECT_EQ(perUser.find(line) != std::string::npos, !asksForElevation(build)) << perUser;
        // The next start takes it without asking.
        EXPECT_EQ(e.startedRuntime(e.options()), L"picked");
    }
}

// The full path of the program that shows a window of the process's job.
std::wstring imageOfWindow(const Window& window) {
    DWORD id = 0;
    GetWindowThreadProcessId(window.handle(), &id);
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (process == nullptr) return {};
    wchar_t path[MAX_PATH * 4] = {};
    DWORD size = static_cast<DWORD>(std::size(path));
    const bool known = QueryFullProcessImageNameW(process, 0, path, &size);
    CloseHandle(process);
    return known ? std::wstring(path, size) : std::wstring();
}

std::wstring lowered(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(towlower(c));
    return text;
}

// The "Details" link of an elevated start writes a new file of its own under
// the per-user folder, whatever lies there already, and shows it with the
// system's Notepad, not with what the user's file association names. The
// launch that goes on after a pick writes no report of its own.
TEST(ElevatedStart, TheDetailsLinkWritesANewReportAndShowsItWithTheSystemsNotepad) {
    ElevationApp e(Build::RequireAdministrator);
    e.writeIni("");
    const std::wstring picked = e.app.installRuntime(L"picked");
    const std::wstring planted = e.perUserFolder() + L"\\MyApp-report.txt";
    writeBytes(planted, "planted");
    // The report says what the start removed from the environment.
    Process process = e.app.launch(e.options({{L"JAVA_TOOL_OPTIONS", L"-Dx=1"}, {L"_JAVA_OPTIONS", L"-Dy=1"}}));
    const auto dialog = process.waitForCaption(L"JRE Not Found");
    ASSERT_TRUE(dialog) << toUtf8(process.describe());
    const auto link = dialog->control(detailsLink);
    ASSERT_TRUE(link) << dialog->describe();
    const Window linkWindow(link->handle);
    linkWindow.postMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    linkWindow.postMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));

    const auto notepad = process.waitForWindow([](const Window& window) {
        return lowered(window.caption()).find(L"notepad") != std::wstring::npos;
    });
    ASSERT_TRUE(notepad) << toUtf8(process.describe());
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    EXPECT_EQ(lowered(imageOfWindow(*notepad)), lowered(std::wstring(system) + L"\\notepad.exe"));

    ASSERT_TRUE(pickFolder(process, *dialog, browseButton, picked)) << toUtf8(process.describe());
    ASSERT_TRUE(dialog->clickButton(IDOK));
    EXPECT_EQ(process.waitForExit(), 0u) << toUtf8(process.describe());

    EXPECT_EQ(readBytes(planted), std::optional<std::string>("planted"));
    std::vector<std::wstring> reports;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((e.perUserFolder() + L"\\MyApp-report-*.txt").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do reports.push_back(found.cFileName);
        while (FindNextFileW(search, &found));
        FindClose(search);
    }
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(notepad->caption().find(reports[0]), std::wstring::npos) << toUtf8(notepad->caption());
    const std::string text = readBytes(e.perUserFolder() + L"\\" + reports[0]).value_or("");
    EXPECT_NE(text.find("No runtime found: the user is asked"), std::string::npos) << text;
    EXPECT_NE(text.find("Removed from the environment, as in every elevated start: JAVA_TOOL_OPTIONS, _JAVA_OPTIONS"),
              std::string::npos)
        << text;
}

}  // namespace
}  // namespace zelt::test
