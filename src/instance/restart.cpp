#include "instance/restart.h"

#include <windows.h>

#include "resource_ids.h"
#include "win/console.h"
#include "win/environment.h"
#include "win/string_table.h"

namespace zelt {
namespace {

constexpr wchar_t restartVariable[] = L"ZELT_RESTARTED";
// Set for each run that a console twin's waiter starts.
constexpr wchar_t waiterVariable[] = L"ZELT_RESTART_WAITER";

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

HANDLE eventOf(const WaiterMark& mark) { return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(mark.event)); }

std::uint32_t handleValue(HANDLE handle) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(handle));
}

// The next restart's times, or nothing once the restarts within the last
// minute have reached the limit; the user is then told.
std::optional<std::vector<std::uint64_t>> admitted(const std::optional<RestartRecord>& record,
                                                   const ErrorBox& errors) {
    std::optional<std::vector<std::uint64_t>> times =
        admitRestart(record ? record->times : std::vector<std::uint64_t>(), GetTickCount64());
    if (!times) errors.showFormatted(IDS_RESTART_LIMIT, {}, static_cast<std::int32_t>(restartLimit));
    return times;
}

}  // namespace

Restart::Restart() : commandLine_(GetCommandLineW()) {
    if (const std::optional<std::wstring> text = environmentVariable(restartVariable)) {
        record_ = parseRestartRecord(*text);
        setEnvironmentVariable(restartVariable, nullptr);
    }
    if (const std::optional<std::wstring> text = environmentVariable(waiterVariable)) {
        const std::optional<WaiterMark> mark = parseWaiterMark(*text);
        // Inherited, so inheritable: what the program starts must not get it
        // too. A value that names no handle here is no waiter's.
        if (mark && SetHandleInformation(eventOf(*mark), HANDLE_FLAG_INHERIT, 0)) waiter_ = mark;
        setEnvironmentVariable(waiterVariable, nullptr);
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
    const std::optional<std::vector<std::uint64_t>> times = admitted(record_, errors);
    if (!times) return false;
    const RestartRecord next{GetCurrentProcessId(), creationTimeOf(GetCurrentProcess()), *times};
    TextList environment = environment_;
    setEnvironmentEntry(environment, restartVariable, formatRestartRecord(next));
    ChildProcess started;
    return startWith(started, executable, environment, {}, errors);
}

bool Restart::becomeWaiter() {
    asked_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    return asked_.valid();
}

int Restart::waitForRuns(const std::wstring& executable, const ErrorBox& errors) const {
    // Each run shares this console: Ctrl+C is its VM's to handle, and this
    // process ends only after the run, with its code.
    ConsoleEventsLeftToChild events;
    std::optional<RestartRecord> record;
    // A first run that cannot start is a failed launch; a restart that cannot
    // start leaves the code that asked for it, as a launcher that restarts
    // itself does.
    int code = -1;
    for (;;) {
        ResetEvent(asked_.get());
        ChildProcess run;
        if (!startRun(run, executable, record, errors)) return code;
        events.childStarted(run.handle());
        code = run.waitForExit();
        // Before the handle it names is closed.
        events.childStarted(nullptr);
        if (WaitForSingleObject(asked_.get(), 0) != WAIT_OBJECT_0) return code;
        const std::optional<std::vector<std::uint64_t>> times = admitted(record, errors);
        if (!times) return code;
        // The run has ended: the next one finds it gone at once.
        record = RestartRecord{GetProcessId(run.handle()), creationTimeOf(run.handle()), *times};
    }
}

void Restart::askWaiter() const {
    if (waiter_) SetEvent(eventOf(*waiter_));
}

bool Restart::startRun(ChildProcess& run, const std::wstring& executable, const std::optional<RestartRecord>& record,
                       const ErrorBox& errors) const {
    TextList environment = environment_;
    setEnvironmentEntry(environment, waiterVariable,
                        formatWaiterMark({GetCurrentProcessId(), handleValue(asked_.get())}));
    if (record) setEnvironmentEntry(environment, restartVariable, formatRestartRecord(*record));
    return startWith(run, executable, environment, {asked_.get()}, errors);
}

bool Restart::startWith(ChildProcess& process, const std::wstring& executable, const TextList& environment,
                        std::vector<HANDLE> inherited, const ErrorBox& errors) const {
    DWORD error = 0;
    if (process.start({.application = executable,
                       .commandLine = commandLine_,
                       .environment = environmentBlock(environment),
                       .folder = directory_,
                       .standardHandles = true,
                       .inherited = std::move(inherited)},
                      error)) {
        return true;
    }
    errors.showFormatted(IDS_WINDOWS_EXCEPTION, {loadStringTableText(IDS_RESTART_NOT_STARTED)},
                         static_cast<std::int32_t>(error));
    return false;
}

}  // namespace zelt
