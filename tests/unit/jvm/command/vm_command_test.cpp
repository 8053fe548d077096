#include "jvm/command/vm_command.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace zelt {
namespace {

// The environment that the command's texts are expanded with.
class VmCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SetEnvironmentVariableW(L"ZELT_TEST_LOGS", L"C:\\Logs"));
        ASSERT_TRUE(SetEnvironmentVariableW(L"JDK_JAVA_OPTIONS", L"-Dj=1 --add-opens x=y"));
    }
    void TearDown() override {
        SetEnvironmentVariableW(L"ZELT_TEST_LOGS", nullptr);
        SetEnvironmentVariableW(L"JDK_JAVA_OPTIONS", nullptr);
    }

    static LaunchPlan plan() {
        LaunchPlan plan;
        plan.executable = L"C:\\App\\app.exe";
        plan.mainJar = L"C:\\App\\main.jar";
        plan.mainClass.module = L"app";
        plan.vm.classPath = L"C:\\Lib\\a.jar";
        plan.vm.parameters = L"-Xss1m -p mods -Da=1";
        plan.vm.userParameters = {L"C:\\Users\\u\\app.ini", L"-Xss2m"};
        plan.vm.outputFiles = {L"%ZELT_TEST_LOGS%\\out.log", true, L"", false};
        plan.vm.extraArguments = L"--extra \"two words\" \"\"";
        return plan;
    }

    // No runtime's own archive there: no class-data sharing options.
    const std::wstring noRuntime = L"C:\\Nowhere\\bin\\server\\jvm.dll";
    StartupReport report_{false};
    ErrorBox errors_;
};

TEST_F(VmCommandTest, EveryOptionInOrderWithTheStackSizeFilesAndArguments) {
    const PreparedEnvironment environment{L"C:\\Native"};
    const TextList commandLine{L"first"};
    const std::optional<VmCommand> command =
        assembleVmCommand(plan(),
                          {.environment = environment, .mainClass = {}, .jvmLibraryPath = noRuntime, .feature = 17, .elevatedStart = false,
                           .commandLine = commandLine},
                          report_, errors_);
    ASSERT_TRUE(command);
    const std::vector<std::string> expected{
        "-Djava.library.path=C:\\Native", "-Djava.class.path=C:\\App\\main.jar;C:\\Lib\\a.jar;",
        "-Dj=1", "--add-opens=x=y",
        "-Xss1m", "--module-path=mods", "-Da=1",
        "-Xss2m",
        "-Djdk.module.main=app",
    };
    EXPECT_EQ(command->options, expected);
    // The user's -Xss comes last, and wins.
    EXPECT_EQ(command->stackSize, std::size_t{2} << 20);
    EXPECT_EQ(command->outputFiles.outputFile, L"C:\\Logs\\out.log");
    EXPECT_TRUE(command->outputFiles.appendOutput);
    EXPECT_EQ(command->mainClass.module, L"app");
    EXPECT_EQ(command->arguments, (TextList{L"first", L"--extra", L"two words"}));
}

// JDK_JAVA_OPTIONS is for a runtime that reads it, and never for an
// elevated start; without a library path there is no such option.
TEST_F(VmCommandTest, JdkJavaOptionsOnlyWhereJavaWouldReadThem) {
    const PreparedEnvironment environment{};
    const TextList commandLine;
    const struct {
        int feature;
        bool elevatedStart;
        bool read;
    } cases[] = {{9, false, true}, {8, false, false}, {0, false, false}, {21, true, false}};
    for (const auto& c : cases) {
        const std::optional<VmCommand> command =
            assembleVmCommand(plan(),
                              {.environment = environment, .mainClass = {}, .jvmLibraryPath = noRuntime, .feature = c.feature,
                               .elevatedStart = c.elevatedStart, .commandLine = commandLine},
                              report_, errors_);
        ASSERT_TRUE(command);
        EXPECT_EQ(command->options.front().rfind("-Djava.class.path=", 0), 0u);
        EXPECT_EQ(command->options[1] == "-Dj=1", c.read) << c.feature << " " << c.elevatedStart;
    }
}

}  // namespace
}  // namespace zelt
