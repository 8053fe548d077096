#include "jvm/environment_text.h"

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
    EXPECT_EQ(composeSearchPath(L"", L"C:\\Java\\jre\\bin"), L"%Path%;C:\\Java\\jre\\bin");
    EXPECT_EQ(composeSearchPath(L"C:\\Tools", L"B"), L"C:\\Tools;%Path%;B");
    EXPECT_EQ(composeSearchPath(L"C:\\Tools;", L"B"), L"C:\\Tools;%Path%;B");
}

}  // namespace
}  // namespace zelt
