#include "config/launch_plan_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "config/layered_settings.h"
#include "temp_folder.h"

namespace zelt {
namespace {

using test::TempFolder;

// The plan of an executable in a fresh folder, with these settings beside it
// and this built-in text.
struct PlanOf {
    TempFolder folder;
    LaunchPlan plan;

    explicit PlanOf(std::string_view file, std::wstring_view builtIn = L"", bool elevatedStart = false) {
        folder.write(L"app.ini", file);
        plan = readLaunchPlan(LayeredSettings(folder.file(L"app.ini"), builtIn), folder.file(L"app.exe"),
                              elevatedStart);
    }
};

// The main class as the program names it, whichever way "Main Class" wrote
// it, and with no "Main Class" the main jar that is to name it.
TEST(LaunchPlan, TheMainClassAsTheProgramNamesIt) {
    const struct {
        const char* settings;
        const wchar_t* name;
        const wchar_t* module;
        bool named;
    } cases[] = {
        {"Main Class=com.example.Main", L"com.example.Main", L"", true},
        {"Main Class=com/example/Main", L"com.example.Main", L"", true},
        {"Main Class=app/com.example.Main", L"com.example.Main", L"app", true},
        {"Main Class=app/", L"", L"app", true},
        {"Main Jar=app.jar", L"", L"", true},
        {"Virtual Machine Parameters=-Xmx1g", L"", L"", false},
    };
    for (const auto& c : cases) {
        const PlanOf read(std::string("[Java Runtime Environment]\r\n") + c.settings + "\r\n");
        EXPECT_EQ(read.plan.mainClass.name, c.name) << c.settings;
        EXPECT_EQ(read.plan.mainClass.module, c.module) << c.settings;
        EXPECT_TRUE(read.plan.mainClass.jar.empty()) << c.settings;
        EXPECT_EQ(namesMainClass(read.plan), c.named) << c.settings;
    }
    const PlanOf embedded("[Application]\r\nEmbedded Jar=Yes\r\n");
    EXPECT_EQ(embedded.plan.mainJar, embedded.folder.file(L"app.exe"));
    EXPECT_TRUE(namesMainClass(embedded.plan));
}

// Each key comes from where the schema says: the splash and the product's
// identity from the file alone, the others through the built-in layer too.
TEST(LaunchPlan, FileOnlyKeysNeverComeFromTheBuiltInLayer) {
    const PlanOf read("[Display]\r\nSplash Screen Shadow=true\r\n",
                      L"[Display]\r\nSplash Screen=splash.bmp\r\n[Application]\r\nCmd=--from-built-in\r\n"
                      L"Output File=out.log\r\nOutput Append=yes\r\n");
    EXPECT_EQ(read.plan.splash.image, L"");
    EXPECT_TRUE(read.plan.splash.shadow);
    EXPECT_EQ(read.plan.splash.shadowText, L"true");
    EXPECT_EQ(read.plan.vm.extraArguments, L"--from-built-in");
    EXPECT_EQ(read.plan.vm.outputFiles.outputFile, L"out.log");
    EXPECT_TRUE(read.plan.vm.outputFiles.appendOutput);
}

// Texts that are expanded once the environment is prepared stay as written.
TEST(LaunchPlan, TextsExpandedLaterStayAsWritten) {
    const PlanOf read("[Application]\r\nOutput File=%TEMP%\\out.log\r\nCmd=%USERNAME%\r\n"
                      "[Class Path]\r\nClass Path=%APP_HOME%\\lib\\*.jar\r\n"
                      "[Java Runtime Environment]\r\nLibrary Path=%ZELT_JVM_HOME%\\bin\r\n");
    EXPECT_EQ(read.plan.vm.outputFiles.outputFile, L"%TEMP%\\out.log");
    EXPECT_EQ(read.plan.vm.extraArguments, L"%USERNAME%");
    EXPECT_EQ(read.plan.vm.classPath, L"%APP_HOME%\\lib\\*.jar");
    EXPECT_EQ(read.plan.vm.libraryPath, L"%ZELT_JVM_HOME%\\bin");
}

// A service has no user of its own and is the service manager's to
// restart; an elevated start trusts no per-user file.
TEST(LaunchPlan, AServiceOrAnElevatedStartUsesNoPerUserFile) {
    const std::string settings =
        "[Application]\r\nSingle Instance=yes\r\nRestart Exit Code=3\r\nPair Product=pair.exe\r\n";
    const PlanOf ordinary(settings);
    EXPECT_TRUE(ordinary.plan.perUser.used);
    EXPECT_TRUE(ordinary.plan.singleInstance);
    EXPECT_EQ(ordinary.plan.restartExitCode, 3);
    EXPECT_EQ(ordinary.plan.pairProduct, ordinary.folder.file(L"pair.exe"));
    EXPECT_EQ(ordinary.plan.perUser.pair.substr(ordinary.plan.perUser.pair.rfind(L'\\') + 1), L"pair.ini");

    const PlanOf service(settings + "Application Type=service\r\n");
    EXPECT_FALSE(service.plan.perUser.used);
    EXPECT_FALSE(service.plan.singleInstance);
    EXPECT_EQ(service.plan.restartExitCode, std::nullopt);

    const PlanOf elevated(settings, L"", true);
    EXPECT_FALSE(elevated.plan.perUser.used);
    EXPECT_TRUE(elevated.plan.singleInstance);
}

}  // namespace
}  // namespace zelt

namespace zelt {
namespace {

// The service's keys with their defaults: the name from the executable, the
// display name from the product; numbers in seconds, a bad one the default.
TEST(LaunchPlan, TheServiceSectionWithItsDefaults) {
    const PlanOf defaults("[Application]\r\nApplication Type=service\r\n"
                          "[Product Information]\r\nProduct Name=Report Server\r\n");
    const ServiceSettings& service = defaults.plan.service;
    EXPECT_EQ(service.name, L"app");
    EXPECT_EQ(service.displayName, L"Report Server");
    EXPECT_EQ(service.start, ServiceStart::Automatic);
    EXPECT_EQ(service.stopTimeoutMs, 20000u);
    EXPECT_EQ(service.restartDelayMs, 60000u);
    EXPECT_FALSE(service.preshutdownTimeoutMs);

    const PlanOf written("[Application]\r\nApplication Type=service\r\n[Service]\r\nService Name=Reports\r\n"
                         "Start Type=Delayed\r\nStop Timeout=5\r\nRestart Delay=0\r\nPreshutdown Timeout=90\r\n"
                         "Account=NT AUTHORITY\\LocalService\r\n");
    EXPECT_EQ(written.plan.service.name, L"Reports");
    EXPECT_EQ(written.plan.service.displayName, L"Reports");
    EXPECT_EQ(written.plan.service.start, ServiceStart::DelayedAutomatic);
    EXPECT_EQ(written.plan.service.stopTimeoutMs, 5000u);
    EXPECT_EQ(written.plan.service.restartDelayMs, 0u);
    EXPECT_EQ(written.plan.service.preshutdownTimeoutMs, 90000u);
    EXPECT_EQ(written.plan.service.account, L"NT AUTHORITY\\LocalService");

    const PlanOf bad("[Application]\r\nApplication Type=service\r\n[Service]\r\nStart Type=manual\r\n"
                     "Stop Timeout=-3\r\nRestart Delay=soon\r\n");
    EXPECT_EQ(bad.plan.service.start, ServiceStart::Automatic);
    EXPECT_EQ(bad.plan.service.stopTimeoutMs, 20000u);
    EXPECT_EQ(bad.plan.service.restartDelayMs, 60000u);
}

TEST(LaunchPlan, TheExecutablesStemNamesTheService) {
    EXPECT_EQ(executableStem(L"C:\\App\\MyService.exe"), L"MyService");
    EXPECT_EQ(executableStem(L"C:\\My.App\\Report.Server.exe"), L"Report.Server");
    EXPECT_EQ(executableStem(L"C:\\App\\noext"), L"noext");
    EXPECT_EQ(executableStem(L"C:\\App\\.hidden"), L".hidden");
}

}  // namespace
}  // namespace zelt
