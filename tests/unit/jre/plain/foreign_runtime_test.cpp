#include "jre/plain/foreign_runtime.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "jre/plain/runtime_version.h"

namespace zelt {
namespace {

const std::wstring home = L"C:\\App\\jre\\";

TEST(ForeignRuntime, TheJvmLibraryOrTheReleaseFileTellsTheSystem) {
    const struct {
        const char* name;
        std::set<std::wstring> present;  // below home
        const char* release;
        const wchar_t* system;           // nullptr: not foreign
        const wchar_t* evidence;
    } cases[] = {
        {"a jlink image for Linux", {L"lib\\server\\libjvm.so"}, "JAVA_VERSION=\"17\"\nOS_NAME=\"Linux\"\n", L"Linux",
         L"lib\\server\\libjvm.so"},
        {"Java 8 for Linux", {L"lib\\amd64\\server\\libjvm.so"}, "", L"Linux", L"lib\\amd64\\server\\libjvm.so"},
        {"macOS", {L"lib\\server\\libjvm.dylib"}, "", L"macOS", L"lib\\server\\libjvm.dylib"},
        {"a macOS bundle copied whole", {L"Contents\\Home\\lib\\server\\libjvm.dylib"}, "", L"macOS",
         L"Contents\\Home\\lib\\server\\libjvm.dylib"},
        {"only the release file, Darwin", {}, "OS_NAME=\"Darwin\"\r\n", L"macOS", L"OS_NAME=\"Darwin\" in its release file"},
        {"only the release file, another system", {}, "OS_NAME=SunOS\n", L"SunOS", L"OS_NAME=\"SunOS\" in its release file"},
        {"a runtime for Windows", {L"bin\\client\\jvm.dll"}, "OS_NAME=\"Windows\"\n", nullptr, nullptr},
        {"a release file without OS_NAME", {}, "JAVA_VERSION=\"17\"\n", nullptr, nullptr},
        {"an empty OS_NAME", {}, "OS_NAME=\"\"\n", nullptr, nullptr},
        {"no runtime at all", {}, "", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto exists = [&](const std::wstring& path) {
            return path.rfind(home, 0) == 0 && c.present.count(path.substr(home.size())) == 1;
        };
        const std::optional<ForeignRuntime> foreign = foreignRuntimeIn(home, exists, c.release);
        ASSERT_EQ(foreign.has_value(), c.system != nullptr);
        if (!foreign) continue;
        EXPECT_EQ(foreign->home, home);
        EXPECT_EQ(foreign->system, c.system);
        EXPECT_EQ(foreign->evidence, c.evidence);
    }
    EXPECT_EQ(foreignRuntimeLine({home, L"Linux", L"lib\\server\\libjvm.so"}),
              L"    Built for Linux, not for Windows (lib\\server\\libjvm.so): it has no jvm.dll to load");
}

TEST(ForeignRuntime, ReleaseFileValuesLoseTheirQuotes) {
    const std::string_view text = "JAVA_VERSION_DATE=\"2023-10-17\"\nOS_NAME=\"Linux\"\r\nOS_ARCH=x86_64\nEMPTY=\n";
    EXPECT_EQ(releaseFileValue(text, "OS_NAME"), "Linux");
    EXPECT_EQ(releaseFileValue(text, "OS_ARCH"), "x86_64");
    EXPECT_EQ(releaseFileValue(text, "EMPTY"), "");
    EXPECT_EQ(releaseFileValue(text, "JAVA_VERSION"), std::nullopt);  // not the _DATE line
    EXPECT_EQ(releaseFileValue("OS_NAME", "OS_NAME"), std::nullopt);
}

}  // namespace
}  // namespace zelt
