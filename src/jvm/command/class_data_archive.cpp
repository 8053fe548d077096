#include "jvm/command/class_data_archive.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "base/plain/lists.h"
#include "base/plain/path.h"
#include "base/plain/unicode.h"
#include "jvm/command/plain/class_data_sharing.h"
#include "jvm/command/plain/environment_text.h"
#include "jvm/command/plain/java_options.h"
#include "win/environment.h"
#include "win/file_io.h"
#include "win/directory_search.h"
#include "win/folders.h"

namespace zelt {
namespace {

// Archives of earlier runtimes or class paths kept besides the current one:
// switching back and forth between two runtimes stays fast.
constexpr std::size_t keptArchives = 3;
constexpr std::uint64_t largestRecord = 64;

std::wstring recordOf(const std::wstring& archive) { return archive + L".size"; }
std::wstring lockOf(const std::wstring& archive) { return archive + L".lock"; }

std::optional<WIN32_FILE_ATTRIBUTE_DATA> attributesOf(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    return data;
}

std::uint64_t sizeOf(const WIN32_FILE_ATTRIBUTE_DATA& data) {
    return (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

std::uint64_t timeOf(const FILETIME& time) {
    return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

// The runtime's own archive, beside its jvm.dll.
std::wstring baseArchiveOf(const std::wstring& jvmLibraryPath) {
    return cutAtLastBackslash(jvmLibraryPath) + L"\\classes.jsa";
}

// "size time" of a file, or of a folder's "folder"; empty when it is not
// there.
std::wstring fileStamp(const std::wstring& path) {
    const std::optional<WIN32_FILE_ATTRIBUTE_DATA> data = attributesOf(path);
    if (!data) return {};
    if ((data->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return L"folder";
    return std::to_wstring(sizeOf(*data)) + L" " + std::to_wstring(timeOf(data->ftLastWriteTime));
}

// What makes an archive valid: the runtime's folder and release file, its
// own archive (a regenerated one voids ours silently), the options, those
// of the variables the VM reads itself (a larger heap there voids ours
// silently too), and each class-path entry with its size and time. HotSpot
// checks only the size and time, and 19 and later never re-create an
// archive of another class path.
std::wstring archiveIdentity(const ClassDataSources& sources, const TextList& variables, const TextList& entries) {
    const std::wstring home = runtimeFoldersOf(sources.jvmLibraryPath).home;
    std::wstring identity = home + L"\n" + fromUtf8(readWholeFile(home + L"\\release", 1 << 16)) + L"\n" +
                            fileStamp(baseArchiveOf(sources.jvmLibraryPath)) + L"\n";
    for (const std::wstring& option : sources.options) identity += option + L"\n";
    for (const std::wstring& variable : variables) identity += variable + L"\n";
    for (const std::wstring& entry : entries) identity += entry + L"=" + fileStamp(entry) + L"\n";
    return identity;
}

TextList classPathEntries(const std::wstring& classPath) {
    TextList entries;
    splitList(classPath, classPathSeparator, entries);
    std::erase(entries, std::wstring());
    return entries;
}

SharingArchive archiveState(const std::wstring& archive) {
    const std::wstring stamp = fileStamp(archive);
    if (stamp.empty()) return SharingArchive::Missing;
    return fromUtf8(readWholeFile(recordOf(archive), largestRecord)) == stamp ? SharingArchive::Complete
                                                                            : SharingArchive::Unrecorded;
}

// HotSpot 17 writes its archives read-only.
bool deleteArchiveFile(const std::wstring& path) {
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    return deleteFile(path) || GetLastError() == ERROR_FILE_NOT_FOUND;
}

// Removes all but the newest few archives besides `current`; one in use
// stays (Windows refuses), its lock or record kept with it.
void removeOldArchives(const std::wstring& folder, const std::wstring& current) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((folder + L"\\*.jsa").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    std::vector<std::pair<std::uint64_t, std::wstring>> archives;
    do {
        const std::wstring path = folder + L"\\" + found.cFileName;
        if (path != current) archives.emplace_back(timeOf(found.ftLastWriteTime), path);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(archives.begin(), archives.end(), std::greater<>());
    for (std::size_t i = keptArchives; i < archives.size(); ++i) {
        if (deleteArchiveFile(archives[i].second)) deleteFile(recordOf(archives[i].second));
    }
}

// "NAME=value" of each variable that the VM reads itself and that holds
// options, as this process leaves them to it: an elevated start has
// removed them by now.
TextList vmOptionVariables() {
    TextList variables;
    for (const wchar_t* name : {L"JAVA_TOOL_OPTIONS", L"_JAVA_OPTIONS"}) {
        const std::optional<std::wstring> value = environmentVariable(name);
        if (value && !value->empty()) variables.push_back(name + (L"=" + *value));
    }
    return variables;
}

// The first option that decides for itself, and the first that keeps the
// VM from writing; the variables the VM reads itself count too.
void scanOptions(const TextList& options, const TextList& variables, SharingInputs& inputs) {
    TextList all = options;
    for (const std::wstring& variable : variables) {
        for (std::wstring& word : splitJdkJavaOptions(variable.substr(variable.find(L'=') + 1))) {
            all.push_back(std::move(word));
        }
    }
    for (const std::wstring& option : all) {
        if (inputs.userOption.empty() && choosesSharing(option)) inputs.userOption = option;
        if (inputs.dumpObstacle.empty() && hindersArchiveWriting(option)) inputs.dumpObstacle = option;
    }
}

bool createFolders(const TextList& folders) {
    DWORD error = 0;
    for (const std::wstring& folder : folders) {
        if (!createFolder(folder, error) && error != ERROR_ALREADY_EXISTS) return false;
    }
    return !folders.empty();
}

}  // namespace

std::wstring ClassDataArchive::inspect(const ClassDataSources& sources, const TextList& variables,
                                      SharingInputs& inputs) {
    inputs.baseArchive = pathExists(baseArchiveOf(sources.jvmLibraryPath));
    inputs.folderReady = inputs.baseArchive && createFolders(sources.vm.classDataFolders);
    if (!inputs.folderReady) return {};
    const TextList entries = classPathEntries(sources.classPath);
    inputs.folderOnClassPath =
        std::any_of(entries.begin(), entries.end(), [](const std::wstring& e) { return fileStamp(e) == L"folder"; });
    const std::wstring& folder = sources.vm.classDataFolders.back();
    const std::wstring archive = folder + L"\\" + sharingArchiveName(archiveIdentity(sources, variables, entries));
    removeOldArchives(folder, archive);
    inputs.archive = archiveState(archive);
    if (inputs.archive == SharingArchive::Complete) return archive;
    // Held without sharing for this start's life; Windows deletes it when
    // the process ends, however it ends.
    lock_.reset(CreateFileW(lockOf(archive).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!lock_) {
        if (GetLastError() == ERROR_SHARING_VIOLATION) {
            inputs.otherCreator = true;
        } else {
            inputs.folderReady = false;
        }
        return archive;
    }
    // Never mapped, and the VM is to write a new one: an archive still
    // mapped by a running start cannot go, so this one leaves it alone.
    if (inputs.archive == SharingArchive::Unrecorded) {
        inputs.otherCreator = !deleteArchiveFile(archive);
        deleteFile(recordOf(archive));
    }
    return archive;
}

TextList ClassDataArchive::prepare(const ClassDataSources& sources, StartupReport& report) {
    SharingInputs inputs;
    inputs.feature = sources.feature;
    inputs.switchedOff = sources.vm.classDataSharingOff;
    inputs.elevatedStart = sources.elevatedStart;
    const TextList variables = vmOptionVariables();
    scanOptions(sources.options, variables, inputs);
    // The folder is looked at only when nothing else says no already.
    SharingInputs unseen = inputs;
    unseen.baseArchive = unseen.folderReady = true;
    unseen.archive = SharingArchive::Complete;
    std::wstring archive;
    if (decideClassDataSharing(unseen).action != SharingAction::None) archive = inspect(sources, variables, inputs);
    const SharingDecision decision = decideClassDataSharing(inputs);
    if (decision.action == SharingAction::Create) {
        archive_ = archive;
    } else {
        lock_.reset();
    }
    report.note([&] {
        return L"class-data archive: " + (archive.empty() ? std::wstring(L"none") : archive) + L", " + decision.why;
    });
    return classDataSharingOptions(decision, sources.feature, archive);
}

void ClassDataArchive::recordWritten() {
    if (!lock_) return;
    const std::wstring stamp = fileStamp(archive_);
    DWORD ignored = 0;
    if (!stamp.empty() && stamp != L"folder") {
        writeWholeFile(recordOf(archive_), toUtf8(stamp), FileCreation::Replace, ignored);
    }
    lock_.reset();
}

}  // namespace zelt
