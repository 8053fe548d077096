// A bundled runtime is read before it ships: one that cannot serve the exe
// fails the build with what is wrong and what to bundle instead.
#include "pack/bundled_runtime.h"

#include <gtest/gtest.h>

#include "jre/plain/pe_machine.h"
#include "pack/settings_check.h"

namespace zelt::pack {
namespace {

RuntimeContents windowsRuntime(std::uint16_t machine) {
    RuntimeContents contents;
    contents.jvmLibrary = L"bin\\server\\jvm.dll";
    contents.machine = machine;
    contents.hasReleaseFile = true;
    contents.version = JavaVersion{};
    contents.version->parse(L"17.0.9", 0);
    contents.versionText = "17.0.9";
    return contents;
}

TEST(BundledRuntime, WhatCannotServeTheExeIsNamed) {
    const std::vector<std::uint16_t> x64 = {machineAmd64};
    const std::vector<std::uint16_t> pair = {machineAmd64, machineI386};
    RuntimeContents linux;
    linux.foreign = ForeignRuntime{L"home\\", L"Linux", L"lib\\server\\libjvm.so"};
    RuntimeContents empty;
    RuntimeContents notPe = windowsRuntime(machineAmd64);
    notPe.machine.reset();
    RuntimeContents noRelease = windowsRuntime(machineAmd64);
    noRelease.hasReleaseFile = false;
    RuntimeContents noVersion = windowsRuntime(machineAmd64);
    noVersion.version.reset();
    const struct {
        const char* name;
        RuntimeContents contents;
        std::vector<std::uint16_t> machines;
        std::string problem;
    } cases[] = {
        {"for x64", windowsRuntime(machineAmd64), x64, ""},
        {"for x86, handed to the x64 twin's pair", windowsRuntime(machineI386), pair, ""},
        {"for Linux", linux, x64, "rt is a Java runtime for Linux, not for Windows (lib\\server\\libjvm.so)"},
        {"no JVM library", empty, x64, "rt holds no bin\\server\\jvm.dll"},
        {"no PE image", notPe, x64, "rt/bin/server/jvm.dll is no Windows DLL"},
        {"for x86", windowsRuntime(machineI386), x64,
         "rt/bin/server/jvm.dll is built for x86, but the exe runs a runtime for x64"},
        {"for ARM64", windowsRuntime(machineArm64), pair, "is built for ARM64, but the exe runs a runtime for x64 or x86"},
        {"no release file", noRelease, x64, "rt has no release file"},
        {"no version", noVersion, x64, "rt's release file names no JAVA_VERSION"},
    };
    for (const auto& c : cases) {
        const std::string problem = runtimeProblem(c.contents, c.machines, "rt");
        if (c.problem.empty()) EXPECT_EQ(problem, "") << c.name;
        else EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;
    }
}

TEST(BundledRuntime, TheSettingsNameItUnlessTheyNameTheKey) {
    EXPECT_EQ(builtInSettingsForRuntime(std::nullopt), "[Java Runtime Environment]\r\nJRE Path=runtime\r\n");
    EXPECT_EQ(builtInSettingsForRuntime(std::string("[Java Runtime Environment]\nMain Class=a.B\n")),
              "[Java Runtime Environment]\r\nJRE Path=runtime\r\nMain Class=a.B\r\n");
    const std::string own = "[Java Runtime Environment]\r\nJRE Path=jre\r\n";
    EXPECT_EQ(builtInSettingsForRuntime(own), own);
    EXPECT_TRUE(namesJrePath(own));
}

TEST(BundledRuntime, ItsProblemFailsTheCheckEvenWithoutStrict) {
    // The folder does not exist: the check reads nothing and says so first.
    SettingsCheckInput input;
    input.builtIn = SettingsLayer{"b.ini", "[Java Runtime Environment]\r\nMain Class=a.B\r\nMaximum Version=any\r\n"};
    input.runtime = BundledRuntime{"no-such-runtime-folder", {machineAmd64}};
    const auto findings = checkSettings(input);
    ASSERT_FALSE(findings.empty());
    EXPECT_TRUE(findings[0].isError);
    EXPECT_NE(findings[0].text.find("no-such-runtime-folder holds no bin\\server\\jvm.dll"), std::string::npos)
        << findings[0].text;
}

}  // namespace
}  // namespace zelt::pack
