#include "jre/plain/runtime_version.h"

#include <gtest/gtest.h>

namespace zelt {
namespace {

JavaVersion version(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) { return {{a, b, c, d}}; }

TEST(RuntimeVersion, FromTheNameOfAVersionSubkey) {
    struct Case {
        const wchar_t* name;
        VersionNaming naming;
        JavaVersion expected;
    };
    const Case cases[] = {
        {L"1.8.0_291", VersionNaming::JavaVersion, version(1, 8, 0, 291)},
        {L"17", VersionNaming::JavaVersion, version(17, 0, 0, 0)},
        // Installers of Java 8 count it as 8; the classic keys as 1.8.
        {L"8.0.392.8", VersionNaming::ProductVersion, version(1, 8, 0, 392)},
        {L"17.0.9.9", VersionNaming::ProductVersion, version(17, 0, 9, 9)},
        {L"21.0.1.12", VersionNaming::ProductVersion, version(21, 0, 1, 12)},
        {L"1.8.0.392", VersionNaming::ProductVersion, version(1, 8, 0, 392)},
        {L"zulu-17", VersionNaming::ProductName, version(17, 0, 0, 0)},
        {L"8.0.392.8", VersionNaming::JavaVersion, version(8, 0, 392, 8)},
    };
    for (const Case& c : cases) EXPECT_EQ(versionFromKeyName(c.name, c.naming), c.expected) << c.name;
}

TEST(RuntimeVersion, FromTheReleaseFile) {
    struct Case {
        const char* text;
        std::optional<JavaVersion> expected;
    };
    const Case cases[] = {
        {"IMPLEMENTOR=\"Azul Systems, Inc.\"\nJAVA_VERSION=\"17.0.9\"\nOS_NAME=\"Windows\"\n", version(17, 0, 9, 0)},
        {"JAVA_VERSION=\"1.8.0_392\"\r\nOS_ARCH=\"amd64\"\r\n", version(1, 8, 0, 392)},
        {"JAVA_VERSION=21", version(21, 0, 0, 0)},
        {"JAVA_RUNTIME_VERSION=\"17.0.9+9\"\nJAVA_VERSION_DATE=\"2023-10-17\"\n", std::nullopt},
        {"JAVA_VERSION=\"\"\n", std::nullopt},
        {" JAVA_VERSION=\"17\"\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(releaseFileVersion(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace zelt
