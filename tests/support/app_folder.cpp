#include "app_folder.h"

#include "harness_error.h"
#include "scenario_paths.h"

#include <windows.h>

#include <atomic>

namespace zelt::test {
namespace {

std::wstring withBackslashes(std::wstring_view path) {
    std::wstring converted(path);
    for (wchar_t& c : converted) {
        if (c == L'/') c = L'\\';
    }
    return converted;
}

std::wstring parentOf(const std::wstring& path) {
    size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

bool keepFolders() {
    wchar_t value[8] = {};
    return GetEnvironmentVariableW(L"ZELT_SCENARIO_KEEP", value, 8) && value[0] == L'1';
}

std::wstring uniqueFolder() {
    static std::atomic<unsigned> counter{0};
    wchar_t temp[MAX_PATH + 1] = {};
    DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    if (length == 0 || length > MAX_PATH) throwWindowsError("cannot get the temporary folder", L"", GetLastError());
    for (;;) {
        std::wstring folder = std::wstring(temp) + L"zelt-scenario-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(++counter) + L"\\";
        if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
        DWORD error = GetLastError();
        if (error != ERROR_ALREADY_EXISTS) throwWindowsError("cannot create", folder, error);
    }
}

}  // namespace

void createFolders(const std::wstring& path) {
    if (path.empty() || GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return;
    createFolders(parentOf(path));
    if (!CreateDirectoryW(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        throwWindowsError("cannot create", path, GetLastError());
    }
}

void writeBytes(const std::wstring& path, std::string_view bytes) {
    createFolders(parentOf(path));
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) throwWindowsError("cannot create", path, GetLastError());
    DWORD written = 0;
    BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    DWORD error = GetLastError();
    CloseHandle(file);
    if (!ok || written != bytes.size()) throwWindowsError("cannot write", path, error);
}

std::optional<std::string> readBytes(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

bool removeTree(const std::wstring& path) {
    std::wstring folder = path;
    if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            std::wstring child = folder + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
                SetFileAttributesW(child.c_str(), found.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
            }
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) removeTree(child);
            else DeleteFileW(child.c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    return RemoveDirectoryW(folder.c_str()) || GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES;
}

AppFolder::AppFolder(std::wstring_view exeName, std::wstring_view sourceExe) : folder_(uniqueFolder()) {
    exePath_ = folder_ + std::wstring(exeName);
    std::wstring source = sourceExe.empty() ? launcherPath() : std::wstring(sourceExe);
    if (!CopyFileW(source.c_str(), exePath_.c_str(), FALSE)) {
        DWORD error = GetLastError();
        removeTree(folder_);
        throwWindowsError("cannot copy the exe under test", source, error);
    }
}

AppFolder::~AppFolder() {
    if (!keepFolders()) removeTree(folder_);
}

std::wstring AppFolder::iniPath() const {
    size_t dot = exePath_.find_last_of(L'.');
    return (dot == std::wstring::npos ? exePath_ + L"." : exePath_.substr(0, dot + 1)) + L"ini";
}

std::wstring AppFolder::path(std::wstring_view relativePath) const { return folder_ + withBackslashes(relativePath); }

void AppFolder::writeIni(std::string_view bytes) const { writeBytes(iniPath(), bytes); }

void AppFolder::writeIniUtf16(std::wstring_view text) const {
    std::string bytes = "\xFF\xFE";
    for (wchar_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>((c >> 8) & 0xFF);
    }
    writeBytes(iniPath(), bytes);
}

void AppFolder::writeFile(std::wstring_view relativePath, std::string_view bytes) const {
    writeBytes(path(relativePath), bytes);
}

void AppFolder::makeFolder(std::wstring_view relativePath) const { createFolders(path(relativePath)); }

void AppFolder::copyFile(std::wstring_view sourcePath, std::wstring_view relativePath) const {
    std::wstring target = path(relativePath);
    createFolders(parentOf(target));
    std::wstring source(sourcePath);
    if (!CopyFileW(source.c_str(), target.c_str(), FALSE)) throwWindowsError("cannot copy", source, GetLastError());
}

bool AppFolder::exists(std::wstring_view relativePath) const {
    return GetFileAttributesW(path(relativePath).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::optional<std::string> AppFolder::readFile(std::wstring_view relativePath) const {
    return readBytes(path(relativePath));
}

Process AppFolder::launch(const LaunchOptions& options) const { return Process::start(exePath_, options); }

}  // namespace zelt::test
