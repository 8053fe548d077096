#include "jvm/command/plain/environment_text.h"

#include <gtest/gtest.h>

namespace zelt {
namespace {

TEST(EnvironmentText, FoldersOfTheJvmLibrary) {
    const RuntimeFolders folders = runtimeFoldersOf(L"C:\\Java\\jre\\bin\\server\\jvm.dll");
    EXPECT_EQ(folders.bin, L"C:\\Java\\jre\\bin");
    EXPECT_EQ(folders.home, L"C:\\Java\\jre");
    EXPECT_EQ(folders.lib, L"C:\\Java\\jre\\lib");
    const RuntimeFolders bare = runtimeFoldersOf(L"jvm.dll");
    EXPECT_EQ(bare.bin, L"jvm.dll");
    EXPECT_EQ(bare.lib, L"lib");
}

TEST(EnvironmentText, LibraryAndSearchPaths) {
    EXPECT_EQ(composeLibraryPath(L"C:\\Native", L"C:\\App\\", L"C:\\Java\\jre\\lib"),
              L"C:\\Native;C:\\App\\;.;%Path%;C:\\Java\\jre\\lib");
    EXPECT_EQ(composeLibraryPath(L"C:\\Native;", L"C:\\App\\", L"L"), L"C:\\Native;C:\\App\\;.;%Path%;L");
    EXPECT_EQ(composeSearchPath(L"", L"C:\\Windows", L"C:\\Java\\jre\\bin"), L"C:\\Windows;C:\\Java\\jre\\bin");
    EXPECT_EQ(composeSearchPath(L"C:\\Tools", L"P", L"B"), L"C:\\Tools;P;B");
    EXPECT_EQ(composeSearchPath(L"C:\\Tools;", L"P", L"B"), L"C:\\Tools;P;B");
}

TEST(EnvironmentText, RelativeSystemPathFoldersLieBesideTheLauncher) {
    const struct {
        const wchar_t* systemPath;
        const wchar_t* launcherFolder;
        const wchar_t* expected;
    } cases[] = {
        {L"", L"C:\\App\\", L""},
        {L"C:\\Tools;\\\\server\\share;", L"C:\\App\\", L"C:\\Tools;\\\\server\\share;"},
        {L"deps;..\\shared;.", L"C:\\App\\", L"C:\\App\\deps;C:\\App\\..\\shared;C:\\App\\."},
        {L";;x;", L"C:\\App\\", L";;C:\\App\\x;"},
        // A single backslash is relative, as for "JRE Path".
        {L"\\Tools", L"C:\\App\\", L"C:\\App\\\\Tools"},
        {L"deps", L"", L"deps"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(absoluteSearchFolders(c.systemPath, c.launcherFolder), c.expected) << c.systemPath;
    }
}

}  // namespace
}  // namespace zelt
