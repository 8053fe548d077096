#include "instance/restart.h"

#include <windows.h>

#include "resource_ids.h"
#include "win/environment.h"
#include "win/string_table.h"
#include "win/unique_handle.h"

namespace zelt {
namespace {

constexpr wchar_t restartVariable[] = L"ZELT_RESTARTED";

// A predecessor that hangs while it ends must not keep its successor from
// starting at all.
constexpr DWORD predecessorWaitMilliseconds = 60'000;

std::uint64_t creationTimeOf(HANDLE process) {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
    return (std::uint64_t{created.dwHighDateTime} << 32) | created.dwLowDateTime;
}

TextList currentEnvironment() {
    TextList entries;
    wchar_t* const block = GetEnvironmentStringsW();
    if (block == nullptr) return entries;
    for (const wchar_t* entry = block; *entry != L'\0'; entry += entries.back().size() + 1) {
        entries.emplace_back(entry);
    }
    FreeEnvironmentStringsW(block);
    return entries;
}

std::wstring currentDirectory() {
    std::wstring directory(GetCurrentDirectoryW(0, nullptr), L'\0');
    directory.resize(GetCurrentDirectoryW(static_cast<DWORD>(directory.size()), directory.data()));
    return directory;
}

}  // namespace

Restart::Restart() : commandLine_(GetCommandLineW()) {
    if (const std::optional<std::wstring> text = environmentVariable(restartVariable)) {
        record_ = parseRestartRecord(*text);
        setEnvironmentVariable(restartVariable, nullptr);
    }
    environment_ = currentEnvironment();
    directory_ = currentDirectory();
}

void Restart::waitForPredecessor() const {
    if (!record_) return;
    const UniqueHandle process(
        OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, record_->predecessorId));
    // Gone already, or the id belongs to another process by now.
    if (!process || creationTimeOf(process.get()) != record_->predecessorCreated) return;
    WaitForSingleObject(process.get(), predecessorWaitMilliseconds);
}

bool Restart::startAgain(const std::wstring& executable, const ErrorBox& errors) const {
    const std::optional<std::vector<std::uint64_t>> times =
        admitRestart(record_ ? record_->times : std::vector<std::uint64_t>(), GetTickCount64());
    if (!times) {
        errors.showFormatted(IDS_RESTART_LIMIT, {}, static_cast<std::int32_t>(restartLimit));
        return false;
    }
    const RestartRecord next{GetCurrentProcessId(), creationTimeOf(GetCurrentProcess()), *times};
    TextList environment = environment_;
    setEnvironmentEntry(environment, restartVariable, formatRestartRecord(next));
    std::wstring block = environmentBlock(environment);
    // CreateProcessW may write into the command line.
    std::wstring commandLine = commandLine_;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(executable.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                        block.data(), directory_.empty() ? nullptr : directory_.c_str(), &startup, &started)) {
        const DWORD error = GetLastError();
        errors.showFormatted(IDS_WINDOWS_EXCEPTION, {loadStringTableText(IDS_RESTART_NOT_STARTED)},
                             static_cast<std::int32_t>(error));
        return false;
    }
    const UniqueHandle process(started.hProcess);
    const UniqueHandle thread(started.hThread);
    return true;
}

}  // namespace zelt
