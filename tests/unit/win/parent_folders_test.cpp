#include "win/directory_search.h"
#include "win/folders.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zelt {
namespace {

namespace fs = std::filesystem;

// Removes a folder with all it holds, also beyond the classic path limit,
// which std::filesystem does not reach in every runtime.
void removeTree(const std::wstring& folder) {
    const std::wstring longFolder = folder.starts_with(L"\\\\?\\") ? folder : L"\\\\?\\" + folder;
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW((longFolder + L"\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = longFolder + L"\\" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                removeTree(path);
            } else {
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(search, &entry));
        FindClose(search);
    }
    RemoveDirectoryW(longFolder.c_str());
}

// A fresh folder under the temporary folder, removed with all it holds.
class ScratchFolder {
public:
    ScratchFolder() {
        static int counter = 0;
        wchar_t temp[MAX_PATH + 1];
        GetTempPathW(MAX_PATH + 1, temp);
        path_ = std::wstring(temp) + L"zelt-parent-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(++counter);
        removeTree(path_);
        CreateDirectoryW(path_.c_str(), nullptr);
    }
    ~ScratchFolder() { removeTree(path_); }
    const std::wstring& path() const { return path_; }
    std::wstring operator/(const std::wstring& relative) const { return path_ + L"\\" + relative; }

private:
    std::wstring path_;
};

void makeFile(const std::wstring& path) { std::ofstream(fs::path(path)) << "x"; }

struct EnsureCase {
    const char* name;
    std::vector<std::wstring> folders;  // made beforehand
    std::vector<std::wstring> files;    // made beforehand
    std::wstring filePath;
    DWORD result;
    std::vector<std::wstring> present;  // folders that exist afterwards
    std::vector<std::wstring> absent;   // paths that do not exist afterwards
};

TEST(EnsureParentFolders, CreatesMissingLevelsAndStopsAtOneThatCannotBe) {
    const EnsureCase cases[] = {
        {"one level missing", {L"Logs"}, {}, L"Logs\\App\\out.log", 0, {L"Logs\\App"}, {L"Logs\\App\\out.log"}},
        {"all levels missing", {}, {}, L"a\\b\\c\\out.log", 0, {L"a\\b\\c"}, {L"a\\b\\c\\out.log"}},
        {"levels already there", {L"a\\b"}, {}, L"a\\b\\out.log", 0, {L"a\\b"}, {L"a\\b\\out.log"}},
        {"file already there", {}, {L"out.log"}, L"out.log", 0, {}, {}},
        // "blocker" exists (as a file), so its level passes; the one below cannot be made.
        {"file where a folder should be", {}, {L"blocker"}, L"blocker\\sub\\out.log", ERROR_PATH_NOT_FOUND, {},
         {L"blocker\\sub"}},
        // The level made by this call just above the failing one is removed again.
        {"invalid name below a new level", {}, {}, L"new\\bad<name\\deeper\\out.log", ERROR_INVALID_NAME, {},
         {L"new"}},
        {"invalid name below an old level", {L"kept"}, {}, L"kept\\bad|name\\deeper\\out.log", ERROR_INVALID_NAME,
         {L"kept"}, {}},
    };
    for (const EnsureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ScratchFolder scratch;
        for (const std::wstring& folder : c.folders) fs::create_directories(scratch / folder);
        for (const std::wstring& file : c.files) makeFile(scratch / file);

        EXPECT_EQ(ensureParentFolders(scratch / c.filePath), c.result);

        for (const std::wstring& folder : c.present) EXPECT_TRUE(fs::is_directory(scratch / folder));
        for (const std::wstring& path : c.absent) EXPECT_FALSE(fs::exists(scratch / path));
        for (const std::wstring& file : c.files) EXPECT_TRUE(fs::is_regular_file(scratch / file));
    }
}

TEST(EnsureParentFolders, CreatesLevelsBeyondTheClassicPathLimit) {
    const ScratchFolder scratch;
    std::wstring relative;
    for (int level = 0; level < 12; ++level) relative += std::wstring(30, static_cast<wchar_t>(L'a' + level)) + L"\\";
    const std::wstring longPath = L"\\\\?\\" + scratch.path() + L"\\" + relative + L"out.log";
    ASSERT_GT(longPath.size(), 400u);
    EXPECT_EQ(ensureParentFolders(longPath), 0u);
    EXPECT_TRUE(fs::is_directory(fs::path(longPath).parent_path()));
}

// Restores the current directory when the test ends.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const std::wstring& path) : saved_(fs::current_path()) { fs::current_path(path); }
    ~CurrentDirectory() { fs::current_path(saved_); }

private:
    fs::path saved_;
};

TEST(EnsureParentFolders, RelativePathsCreateNothing) {
    const ScratchFolder scratch;
    const CurrentDirectory inScratch(scratch.path());
    EXPECT_EQ(ensureParentFolders(L"out.log"), 0u);
    EXPECT_EQ(ensureParentFolders(L"Logs\\out.log"), 0u);
    EXPECT_FALSE(fs::exists(scratch / L"Logs"));
    EXPECT_TRUE(fs::is_empty(scratch.path()));
}

TEST(EnsureParentFolders, AMissingDriveStopsTheWalkWithItsCode) {
    const DWORD drives = GetLogicalDrives();
    wchar_t letter = L'Z';
    while (letter > L'D' && (drives & (1u << (letter - L'A')))) --letter;
    ASSERT_FALSE(drives & (1u << (letter - L'A'))) << "no free drive letter";
    const std::wstring path = std::wstring(1, letter) + L":\\zelt\\logs\\out.log";
    EXPECT_NE(ensureParentFolders(path), 0u);
    EXPECT_FALSE(pathExists(std::wstring(1, letter) + L":\\zelt"));
}

TEST(EnsureParentFolders, OnANetworkStylePathFailuresDoNotStopTheWalk) {
    // Through the device namespace "\\.\C:\..." a local folder is reached by
    // a path that counts as a network path, on which no failure ends the walk.
    const ScratchFolder scratch;
    const std::wstring network = L"\\\\.\\" + scratch.path();
    EXPECT_EQ(ensureParentFolders(network + L"\\net\\deeper\\out.log"), 0u);
    EXPECT_TRUE(fs::is_directory(scratch / L"net\\deeper"));

    // A level that cannot be made is passed over like the server level, so
    // the new level above it is kept; the last failing level gives the code.
    EXPECT_EQ(ensureParentFolders(network + L"\\new\\bad<name\\deeper\\out.log"), DWORD{ERROR_INVALID_NAME});
    EXPECT_TRUE(fs::is_directory(scratch / L"new"));
}

TEST(PathExists, NeedsAnAbsolutePathThatASearchFinds) {
    const ScratchFolder scratch;
    makeFile(scratch / L"file.txt");
    const CurrentDirectory inScratch(scratch.path());
    const std::pair<std::wstring, bool> cases[] = {
        {scratch.path(), true},
        {scratch / L"file.txt", true},
        {scratch / L"FILE.TXT", true},
        {L"\\\\?\\" + (scratch / L"file.txt"), true},
        {scratch / L"missing.txt", false},
        {scratch / L"missing\\file.txt", false},
        {L"file.txt", false},
        {L".", false},
        {L"C", false},
        {L"", false},
    };
    for (const auto& [path, exists] : cases) EXPECT_EQ(pathExists(path), exists) << path;
}

TEST(RemoveFolder, RemovesOnlyEmptyFoldersAndReachesLongOnes) {
    const ScratchFolder scratch;
    fs::create_directories(scratch / L"empty");
    fs::create_directories(scratch / L"full\\inner");
    std::wstring longFolder = scratch.path();
    while (longFolder.size() < 300) longFolder += L"\\" + std::wstring(40, L'l');
    fs::create_directories(fs::path(L"\\\\?\\" + longFolder));

    EXPECT_TRUE(removeFolder(scratch / L"empty"));
    EXPECT_FALSE(fs::exists(scratch / L"empty"));
    EXPECT_FALSE(removeFolder(scratch / L"full"));
    EXPECT_TRUE(fs::exists(scratch / L"full\\inner"));
    EXPECT_FALSE(removeFolder(scratch / L"missing"));
    EXPECT_TRUE(removeFolder(longFolder));
    EXPECT_FALSE(fs::exists(fs::path(L"\\\\?\\" + longFolder)));
}

}  // namespace
}  // namespace zelt
