// "Application Type" service under the service manager: the launcher as the
// service's own process, started, stopped and ended by the manager as a
// Windows administrator would, with the test runtime as its Java.
#include <gtest/gtest.h>

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "harness.h"
#include "java_app.h"
#include "service_client.h"

namespace zelt::test {
namespace {

// A value of the service's event-log source, empty when there is none.
std::wstring eventSourceValue(const std::wstring& service, const wchar_t* name) {
    const std::wstring key = L"SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\" + service;
    wchar_t value[1024] = {};
    DWORD size = sizeof value;
    DWORD type = 0;
    const LSTATUS status =
        RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &type, value, &size);
    if (status != ERROR_SUCCESS) return L"";
    if (type == REG_DWORD) return std::to_wstring(*reinterpret_cast<DWORD*>(value));
    return value;
}

std::wstring programDataFolder() {
    PWSTR path = nullptr;
    SHGetKnownFolderPath(FOLDERID_ProgramData, 0, nullptr, &path);
    std::wstring folder = path != nullptr ? path : L"";
    CoTaskMemFree(path);
    return folder;
}

// The default output files of a service, in a folder outside the app's.
std::wstring logFolder(const ServiceClient& service) {
    return programDataFolder() + L"\\" + service.name() + L"\\";
}

std::wstring logFile(const ServiceClient& service, std::wstring_view suffix) {
    return logFolder(service) + service.name() + std::wstring(suffix);
}

void removeLogs(const ServiceClient& service) {
    for (const wchar_t* suffix : {L"-output.log", L"-error.log"}) DeleteFileW(logFile(service, suffix).c_str());
    RemoveDirectoryW(logFolder(service).c_str());
}

class ServiceTest : public ::testing::Test {
protected:
    ServiceTest() {
        app.installRuntime(L"rt");
        app.folder().writeFile(L"app.jar", "PK");
    }
    ~ServiceTest() override { removeLogs(service); }

    // The service's settings: the main class and the VM's test options, all
    // paths absolute (a service starts in the system folder and with the
    // manager's environment, not the test's).
    void writeIni(std::string_view mainClass, std::string_view vmParameters = {}, std::string_view more = {}) const {
        writeIniFor(service, mainClass, vmParameters, more);
    }
    void writeIniFor(const ServiceClient& client, std::string_view mainClass, std::string_view vmParameters = {},
                     std::string_view more = {}) const {
        app.folder().writeIni("[Java Runtime Environment]\r\nJRE Path=rt\r\nMain Class=" + std::string(mainClass) +
                              "\r\nVirtual Machine Parameters=-Dzelt.test.report=" + toUtf8(app.reportPath()) +
                              " -Dzelt.test.shutdownHookFile=" + toUtf8(app.folder().path(L"hook.txt")) + " " +
                              std::string(vmParameters) +
                              "\r\n[Class Path]\r\nClass Path=app.jar\r\n[Application]\r\nApplication Type=service\r\n"
                              "[Service]\r\nService Name=" + toUtf8(client.name()) + "\r\n" + std::string(more));
    }
    static std::string log(const ServiceClient& client, std::wstring_view suffix) {
        return readBytes(logFile(client, suffix)).value_or("<none>");
    }
    // Runs the service until it stops by itself; its last status.
    SERVICE_STATUS_PROCESS runToEnd(ServiceClient& client) const {
        client.create(app.folder().exePath());
        EXPECT_EQ(client.start(), 0u);
        const auto stopped = client.waitForEnd();
        if (!stopped) ADD_FAILURE() << "the service never stopped";
        return stopped.value_or(SERVICE_STATUS_PROCESS{});
    }

    JavaApp app{L"MyService.exe"};
    ServiceClient service{uniqueServiceName(L"ZeltService")};
};

TEST_F(ServiceTest, RunningOnlyOnceMainRunsAndAStopEndsTheProgramThroughItsShutdownHooks) {
    const std::wstring created = L"Global\\" + service.name() + L"_created";
    writeIni("zelt.test.Linger", "-Dzelt.test.lingerMs=600000 -Dzelt.test.holdEvent=" + toUtf8(created));
    service.create(app.folder().exePath());
    ASSERT_EQ(service.start(), 0u);
    // Held in the VM's creation: the manager still sees the start going on.
    ASSERT_TRUE(waitUntil([&] { return app.report().has("create.held"); }));
    const auto starting = service.status();
    ASSERT_TRUE(starting);
    EXPECT_EQ(starting->dwCurrentState, static_cast<DWORD>(SERVICE_START_PENDING));
    EXPECT_GE(starting->dwCheckPoint, 3u);
    EXPECT_EQ(starting->dwControlsAccepted & SERVICE_ACCEPT_STOP, 0u);
    const HANDLE release = OpenEventW(EVENT_MODIFY_STATE, FALSE, created.c_str());
    ASSERT_NE(release, nullptr);
    SetEvent(release);
    CloseHandle(release);

    const auto running = service.waitFor(SERVICE_RUNNING);
    ASSERT_TRUE(running);
    EXPECT_EQ(running->dwControlsAccepted & SERVICE_ACCEPT_STOP, static_cast<DWORD>(SERVICE_ACCEPT_STOP));
    EXPECT_EQ(running->dwControlsAccepted & SERVICE_ACCEPT_SHUTDOWN, static_cast<DWORD>(SERVICE_ACCEPT_SHUTDOWN));
    ASSERT_TRUE(waitUntil([&] { return app.report().value("main.class") == "zelt/test/Linger"; }));
    // A service never shows a window: none of its process's exist.
    EXPECT_EQ(service.windowsOfProcess(running->dwProcessId), std::vector<std::wstring>{});

    ASSERT_EQ(service.stop(), 0u);
    const auto stopped = service.waitForEnd();
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->dwWin32ExitCode, 0u);
    EXPECT_EQ(app.folder().readFile(L"hook.txt").value_or("<none>"), "shutdown=exit 0\r\n");
    const testjvm::TestReport report = app.report();
    EXPECT_EQ(report.value("runtime.exit.daemon"), "1");
    EXPECT_EQ(report.value("exit.code"), "0");
}

// With "Stop Class" the program's own stop ends it: no exit, the VM ends
// with its last thread; a stop method that throws leaves it to the exit,
// with 1 for the failure.
TEST_F(ServiceTest, AStopMethodEndsTheProgramByItself) {
    const struct {
        const char* name;
        const char* vmParameters;
        DWORD win32ExitCode;
        const char* hook;
    } cases[] = {
        {"stop returns", "", NO_ERROR, "shutdown=destroy\r\n"},
        {"stop throws", "-Dzelt.test.stopThrows=true", ERROR_SERVICE_SPECIFIC_ERROR, "shutdown=exit 1\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServiceClient one(uniqueServiceName(L"ZeltStop"));
        DeleteFileW(app.reportPath().c_str());
        DeleteFileW(app.folder().path(L"hook.txt").c_str());
        writeIniFor(one, "zelt.test.Stoppable", c.vmParameters, "Stop Class=zelt.test.Stoppable\r\n");
        one.create(app.folder().exePath());
        ASSERT_EQ(one.start(), 0u);
        ASSERT_TRUE(one.waitFor(SERVICE_RUNNING));
        ASSERT_TRUE(waitUntil([&] { return app.report().has("server.started"); }));
        ASSERT_EQ(one.stop(), 0u);
        const auto stopped = one.waitForEnd();
        ASSERT_TRUE(stopped);
        EXPECT_EQ(stopped->dwWin32ExitCode, c.win32ExitCode);
        const testjvm::TestReport report = app.report();
        EXPECT_EQ(report.value("stop.daemon"), "1");
        EXPECT_EQ(report.value("stop.args"), "0");
        EXPECT_EQ(app.folder().readFile(L"hook.txt").value_or("<none>"), c.hook);
        removeLogs(one);
    }
}

TEST_F(ServiceTest, TheProgramsEndReachesTheManagerAsItsExitCode) {
    const struct {
        const char* name;
        const char* mainClass;
        const char* vmParameters;
        DWORD win32ExitCode;
        DWORD serviceExitCode;
    } cases[] = {
        {"main returns", "zelt.test.Report", "", NO_ERROR, 0},
        {"System.exit(7)", "zelt.test.ExitCode", "-Dzelt.test.exitCode=7", ERROR_SERVICE_SPECIFIC_ERROR, 7},
        {"main throws", "zelt.test.Thrower", "", ERROR_SERVICE_SPECIFIC_ERROR, 1},
        {"VM not created", "zelt.test.Report", "-Dzelt.test.createResult=-6", ERROR_SERVICE_SPECIFIC_ERROR, 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServiceClient one(uniqueServiceName(L"ZeltExit"));
        writeIniFor(one, c.mainClass, c.vmParameters);
        const SERVICE_STATUS_PROCESS stopped = runToEnd(one);
        removeLogs(one);
        EXPECT_EQ(stopped.dwWin32ExitCode, c.win32ExitCode);
        if (c.win32ExitCode != NO_ERROR) {
            EXPECT_EQ(stopped.dwServiceSpecificExitCode, c.serviceExitCode);
        }
    }
}

TEST_F(ServiceTest, OutputGoesToFilesUnderProgramDataWithoutAWindowOrADesktop) {
    writeIni("zelt.test.Report");
    EXPECT_EQ(runToEnd(service).dwWin32ExitCode, 0u);
    EXPECT_EQ(log(service, L"-output.log"), "zelt.test.Report out\r\n");
    EXPECT_EQ(log(service, L"-error.log"), "zelt.test.Report err\r\n");
    // Appended: a second run's lines follow the first's.
    ASSERT_EQ(service.start(), 0u);
    ASSERT_TRUE(service.waitForEnd());
    EXPECT_EQ(log(service, L"-output.log"), "zelt.test.Report out\r\nzelt.test.Report out\r\n");
}

// The error output is the default file, or "Error File" when it names a
// file outright.
TEST_F(ServiceTest, NoRuntimeShowsNoWindowAndTellsWhyInTheErrorOutput) {
    for (const bool configured : {false, true}) {
        SCOPED_TRACE(configured ? "Error File" : "default");
        ServiceClient one(uniqueServiceName(L"ZeltNoRuntime"));
        const std::wstring where = configured ? app.folder().path(L"errors.log") : logFile(one, L"-error.log");
        const std::string errorFile = configured ? "Error File=" + toUtf8(where) + "\r\n" : "";
        app.folder().writeIni("[Java Runtime Environment]\r\nMain Class=zelt.test.Report\r\nMinimum Version=99\r\n"
                              "[Application]\r\nApplication Type=service\r\n" + errorFile +
                              "[Service]\r\nService Name=" + toUtf8(one.name()) + "\r\n");
        const SERVICE_STATUS_PROCESS stopped = runToEnd(one);
        EXPECT_EQ(stopped.dwWin32ExitCode, static_cast<DWORD>(ERROR_SERVICE_SPECIFIC_ERROR));
        EXPECT_EQ(stopped.dwServiceSpecificExitCode, 0xFFFFFFFFu);
        const std::string errors = readBytes(where).value_or("<none>");
        EXPECT_NE(errors.find("MyService.exe"), std::string::npos) << errors;
        EXPECT_NE(errors.find("99"), std::string::npos) << errors;
        removeLogs(one);
    }
}

TEST_F(ServiceTest, AStopThatTheProgramOutlivesEndsTheProcessAfterTheStopTimeout) {
    const std::wstring never = L"Global\\" + service.name() + L"_never";
    writeIni("zelt.test.Linger", "-Dzelt.test.lingerMs=600000 -Dzelt.test.shutdownHookHoldEvent=" + toUtf8(never),
             "Stop Timeout=1\r\n");
    service.create(app.folder().exePath());
    ASSERT_EQ(service.start(), 0u);
    ASSERT_TRUE(service.waitFor(SERVICE_RUNNING));
    ASSERT_EQ(service.stop(), 0u);
    const auto pending = service.status();
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->dwCurrentState, static_cast<DWORD>(SERVICE_STOP_PENDING));
    EXPECT_EQ(pending->dwWaitHint, 1000u);
    const auto stopped = service.waitForEnd();
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->dwWin32ExitCode, static_cast<DWORD>(ERROR_PROCESS_ABORTED));
    EXPECT_EQ(app.report().value("shutdown.held"), "1");
    const std::string errors = log(service, L"-error.log");
    EXPECT_NE(errors.find("had not ended 1 seconds later"), std::string::npos) << errors;
}

TEST_F(ServiceTest, StartedOutsideTheManagerItRunsInTheForegroundAtOnce) {
    writeIni("zelt.test.ExitCode", "-Dzelt.test.exitCode=7");
    const auto started = std::chrono::steady_clock::now();
    const JavaRun run = app.run();
    EXPECT_EQ(run.exitCode, 7u);
    EXPECT_EQ(run.report.value("main.class"), "zelt/test/ExitCode");
    // The manager's dispatcher is never asked: it would wait for seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

// The commands of a console twin, so that their answers are lines, not boxes.
class ServiceCommandTest : public ::testing::Test {
protected:
    ServiceCommandTest() {
        app.installRuntime(L"rt");
        app.folder().writeFile(L"app.jar", "PK");
    }
    ~ServiceCommandTest() override { removeLogs(service); }
    JavaRun command(std::wstring_view arguments) {
        DeleteFileW(app.folder().path(L"out.txt").c_str());
        DeleteFileW(app.folder().path(L"err.txt").c_str());
        return app.run({.arguments = std::wstring(arguments),
                        .stdoutPath = app.folder().path(L"out.txt"),
                        .stderrPath = app.folder().path(L"err.txt")});
    }
    std::string out() const { return app.folder().readFile(L"out.txt").value_or("<none>"); }
    std::string err() const { return app.folder().readFile(L"err.txt").value_or("<none>"); }

    JavaApp app{L"MyService.exe", consoleLauncher()};
    ServiceClient service{uniqueServiceName(L"ZeltInstalled")};
};

TEST_F(ServiceCommandTest, InstallStoresTheSettingsAndUninstallRemovesTheService) {
    app.folder().writeIni("[Product Information]\r\nProduct Name=Report Server\r\n"
                          "[Java Runtime Environment]\r\nJRE Path=rt\r\nMain Class=zelt.test.Linger\r\n"
                          "Virtual Machine Parameters=-Dzelt.test.lingerMs=600000\r\n"
                          "[Class Path]\r\nClass Path=app.jar\r\n[Application]\r\nApplication Type=service\r\n"
                          "[Service]\r\nService Name=" + toUtf8(service.name()) +
                          "\r\nDescription=Serves reports\r\nStart Type=demand\r\nPreshutdown Timeout=60\r\n");
    const JavaRun installed = command(L"--install-service");
    EXPECT_EQ(installed.exitCode, 0u) << err();
    EXPECT_NE(out().find("is installed"), std::string::npos) << out();
    // Nothing of the program ran.
    EXPECT_FALSE(installed.report.has("main.class"));
    const auto config = service.config();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->command, L"\"" + app.folder().exePath() + L"\"");
    EXPECT_EQ(config->displayName, L"Report Server");
    EXPECT_EQ(config->description, L"Serves reports");
    EXPECT_EQ(config->startType, static_cast<DWORD>(SERVICE_DEMAND_START));
    EXPECT_EQ(config->preshutdownTimeoutMs, 60000u);
    // Its event-log entries are shown through the launcher's message table.
    EXPECT_EQ(eventSourceValue(service.name(), L"EventMessageFile"), app.folder().exePath());
    EXPECT_EQ(eventSourceValue(service.name(), L"TypesSupported"), L"7");

    ASSERT_EQ(service.start(), 0u);
    ASSERT_TRUE(service.waitFor(SERVICE_RUNNING));
    ASSERT_EQ(service.stop(), 0u);
    const auto stopped = service.waitForEnd();
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->dwWin32ExitCode, 0u);

    const JavaRun removed = command(L"--uninstall-service");
    EXPECT_EQ(removed.exitCode, 0u) << err();
    EXPECT_NE(out().find("is removed"), std::string::npos) << out();
    EXPECT_FALSE(service.exists());
    EXPECT_EQ(eventSourceValue(service.name(), L"EventMessageFile"), L"");
    const JavaRun again = command(L"--uninstall-service");
    EXPECT_EQ(again.exitCode, static_cast<std::uint32_t>(ERROR_SERVICE_DOES_NOT_EXIST));
    EXPECT_NE(err().find("was not removed"), std::string::npos) << err();
}

// Its own settings, with the report and the shutdown hook's file at full
// paths (the service runs with the manager's environment).
void writeServiceIni(const JavaApp& app, const ServiceClient& service, std::string_view mainClass,
                     std::string_view vmParameters) {
    app.folder().writeIni("[Java Runtime Environment]\r\nJRE Path=rt\r\nMain Class=" + std::string(mainClass) +
                          "\r\nVirtual Machine Parameters=-Dzelt.test.report=" + toUtf8(app.reportPath()) +
                          " -Dzelt.test.shutdownHookFile=" + toUtf8(app.folder().path(L"hook.txt")) + " " +
                          std::string(vmParameters) +
                          "\r\n[Class Path]\r\nClass Path=app.jar\r\n[Application]\r\nApplication Type=service\r\n"
                          "[Service]\r\nService Name=" + toUtf8(service.name()) + "\r\nStart Type=demand\r\n");
}

TEST_F(ServiceCommandTest, StartAndStopWaitUntilTheServiceIsThereAndSayWhereItEnded) {
    writeServiceIni(app, service, "zelt.test.Linger", "-Dzelt.test.lingerMs=600000");
    ASSERT_EQ(command(L"--install-service").exitCode, 0u) << err();
    const std::string name = toUtf8(service.name());

    const JavaRun started = command(L"--start-service");
    EXPECT_EQ(started.exitCode, 0u) << err();
    EXPECT_EQ(out(), "MyService.exe: The service " + name + " is running.\r\n");
    const auto running = service.status();
    ASSERT_TRUE(running);
    EXPECT_EQ(running->dwCurrentState, static_cast<DWORD>(SERVICE_RUNNING));
    ASSERT_TRUE(waitUntil([&] { return app.report().value("main.class") == "zelt/test/Linger"; }));
    const JavaRun again = command(L"--start-service");
    EXPECT_EQ(again.exitCode, static_cast<std::uint32_t>(ERROR_SERVICE_ALREADY_RUNNING));
    EXPECT_NE(err().find("The service " + name + " is already running."), std::string::npos) << err();

    const JavaRun stopped = command(L"--stop-service");
    EXPECT_EQ(stopped.exitCode, 0u) << err();
    EXPECT_EQ(out(), "MyService.exe: The service " + name + " is stopped, with exit code 0.\r\n");
    // Stopped means ended: the program's shutdown hooks have run by then.
    EXPECT_EQ(app.folder().readFile(L"hook.txt").value_or("<none>"), "shutdown=exit 0\r\n");
    const JavaRun notRunning = command(L"--stop-service");
    EXPECT_EQ(notRunning.exitCode, static_cast<std::uint32_t>(ERROR_SERVICE_NOT_ACTIVE));
    EXPECT_NE(err().find("The service " + name + " is not running."), std::string::npos) << err();

    EXPECT_EQ(command(L"--uninstall-service").exitCode, 0u) << err();
    EXPECT_FALSE(service.exists());
}

// A launch that fails before main (here the VM's creation) has the start
// fail with the code the service ended with.
TEST_F(ServiceCommandTest, AStartThatEndsBeforeMainFailsWithTheServicesExitCode) {
    writeServiceIni(app, service, "zelt.test.Report", "-Dzelt.test.createResult=-6");
    ASSERT_EQ(command(L"--install-service").exitCode, 0u) << err();
    const JavaRun started = command(L"--start-service");
    EXPECT_EQ(started.exitCode, static_cast<std::uint32_t>(ERROR_SERVICE_SPECIFIC_ERROR));
    EXPECT_NE(err().find("started but stopped again, with exit code -1."), std::string::npos) << err();
    EXPECT_EQ(out(), "");
}

TEST_F(ServiceCommandTest, StartAndStopOfAServiceNotInstalledSayHowToInstallIt) {
    writeServiceIni(app, service, "zelt.test.Report", "");
    for (const wchar_t* word : {L"--start-service", L"--stop-service"}) {
        SCOPED_TRACE(toUtf8(word));
        const JavaRun run = command(word);
        EXPECT_EQ(run.exitCode, static_cast<std::uint32_t>(ERROR_SERVICE_DOES_NOT_EXIST));
        EXPECT_NE(err().find("The service " + toUtf8(service.name()) + " is not installed. Install it first with "
                             "\"MyService.exe --install-service\""),
                  std::string::npos)
            << err();
        EXPECT_FALSE(run.report.has("main.class"));
    }
}

TEST_F(ServiceCommandTest, TheWordsAreTheLaunchersOnlyFirstAndOnlyForAService) {
    const struct {
        const char* name;
        const char* applicationType;
        const wchar_t* arguments;
    } cases[] = {
        {"not a service", "", L"--install-service"},
        {"not first", "service", L"x --install-service"},
        {"start, not a service", "", L"--start-service"},
        {"stop, not first", "service", L"x --stop-service"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app.folder().writeIni("[Java Runtime Environment]\r\nJRE Path=rt\r\nMain Class=zelt.test.Report\r\n"
                              "[Class Path]\r\nClass Path=app.jar\r\n[Application]\r\nApplication Type=" +
                              std::string(c.applicationType) + "\r\n[Service]\r\nService Name=" +
                              toUtf8(service.name()) + "\r\n");
        const JavaRun run = command(c.arguments);
        EXPECT_EQ(run.exitCode, 0u);
        EXPECT_EQ(run.report.value("main.class"), "zelt/test/Report");
        EXPECT_FALSE(service.exists());
    }
}

}  // namespace
}  // namespace zelt::test
