// A fresh application folder under the temporary folder: the launcher copied
// in under the application's name, its INI beside it, and whatever other
// files a scenario needs. The folder and everything in it are removed when
// the AppFolder goes (best effort; set ZELT_SCENARIO_KEEP=1 to keep them for
// a look after a failed run).
//
// Declare the AppFolder before the Process that runs its exe, so that the
// process has ended before its folder is removed.
#pragma once

#include "launch.h"

#include <optional>
#include <string>
#include <string_view>

namespace zelt::test {

class AppFolder {
public:
    // Copies `sourceExe` (the launcher under test when empty) into the new
    // folder as `exeName`. Throws HarnessError when that fails.
    explicit AppFolder(std::wstring_view exeName = L"MyApp.exe", std::wstring_view sourceExe = {});
    AppFolder(const AppFolder&) = delete;
    AppFolder& operator=(const AppFolder&) = delete;
    ~AppFolder();

    const std::wstring& folder() const { return folder_; }  // ends with '\'
    const std::wstring& exePath() const { return exePath_; }
    // The exe's path up to its last '.', followed by "ini".
    std::wstring iniPath() const;
    // `relativePath` below the folder; '/' may stand for '\'.
    std::wstring path(std::wstring_view relativePath) const;

    // The INI as the given bytes: UTF-8, or ANSI text of the system code page.
    void writeIni(std::string_view bytes) const;
    // The INI as UTF-16 LE with a byte-order mark.
    void writeIniUtf16(std::wstring_view text) const;
    // Any file, with the folders leading to it.
    void writeFile(std::wstring_view relativePath, std::string_view bytes) const;
    void makeFolder(std::wstring_view relativePath) const;
    // Copies a file from outside (a test JVM, another exe) into the folder.
    void copyFile(std::wstring_view sourcePath, std::wstring_view relativePath) const;

    bool exists(std::wstring_view relativePath) const;
    std::optional<std::string> readFile(std::wstring_view relativePath) const;

    // Starts the exe.
    Process launch(const LaunchOptions& options = {}) const;

private:
    std::wstring folder_;
    std::wstring exePath_;
};

// Writes `bytes` to `path`, creating the folders leading to it. Throws
// HarnessError on failure.
void writeBytes(const std::wstring& path, std::string_view bytes);
std::optional<std::string> readBytes(const std::wstring& path);
// Creates `path` and every folder leading to it.
void createFolders(const std::wstring& path);
// Removes a folder and everything in it; false when something stayed.
bool removeTree(const std::wstring& path);

}  // namespace zelt::test
