#include "launch.h"

#include "harness_error.h"
#include "test_desktop.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace zelt::test {
namespace {

// What the harness gives a process that it has to end: easy to tell apart
// from any code of the launcher in a failure message.
constexpr UINT kTerminatedExitCode = 0xBAD7E57;

bool sameName(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

using Variables = std::vector<std::pair<std::wstring, std::wstring>>;

Variables currentEnvironment() {
    Variables variables;
    wchar_t* block = GetEnvironmentStringsW();
    for (const wchar_t* entry = block; entry && *entry; entry += wcslen(entry) + 1) {
        std::wstring text = entry;
        // Names may start with '=' (the per-drive current directories).
        size_t equals = text.find(L'=', 1);
        if (equals == std::wstring::npos) continue;
        variables.emplace_back(text.substr(0, equals), text.substr(equals + 1));
    }
    FreeEnvironmentStringsW(block);
    return variables;
}

std::vector<wchar_t> environmentBlock(const LaunchOptions& options) {
    Variables variables = currentEnvironment();
    auto remove = [&](const std::wstring& name) {
        std::erase_if(variables, [&](const auto& variable) { return sameName(variable.first, name); });
    };
    for (const std::wstring& name : options.removeEnvironment) remove(name);
    for (const auto& [name, value] : options.setEnvironment) {
        remove(name);
        variables.emplace_back(name, value);
    }
    // Windows keeps the block sorted without regard to case.
    std::sort(variables.begin(), variables.end(), [](const auto& a, const auto& b) {
        return CompareStringOrdinal(a.first.c_str(), -1, b.first.c_str(), -1, TRUE) == CSTR_LESS_THAN;
    });
    std::vector<wchar_t> block;
    for (const auto& [name, value] : variables) {
        std::wstring entry = name + L"=" + value;
        block.insert(block.end(), entry.begin(), entry.end());
        block.push_back(L'\0');
    }
    block.push_back(L'\0');
    return block;
}

HANDLE openOutputFile(const std::wstring& path) {
    SECURITY_ATTRIBUTES inheritable{sizeof(inheritable), nullptr, TRUE};
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) throwWindowsError("cannot create the output file", path, GetLastError());
    return file;
}

HANDLE createKillingJob() {
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (!job) return nullptr;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof(limits));
    return job;
}

struct WindowSearch {
    std::vector<DWORD> processIds;
    std::vector<Window> found;
};

BOOL CALLBACK collectProcessWindow(HWND handle, LPARAM data) {
    auto* search = reinterpret_cast<WindowSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(handle, &owner);
    if (IsWindowVisible(handle) &&
        std::find(search->processIds.begin(), search->processIds.end(), owner) != search->processIds.end()) {
        search->found.emplace_back(handle);
    }
    return TRUE;
}

}  // namespace

Process Process::start(std::wstring_view exePath, const LaunchOptions& options) {
    prepareDesktop();
    std::wstring program(exePath);
    std::wstring commandLine = options.commandLine.value_or(L"\"" + program + L"\"");
    if (!options.commandLine && !options.arguments.empty()) commandLine += L" " + options.arguments;
    std::vector<wchar_t> environment = environmentBlock(options);

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    HANDLE output = nullptr;
    HANDLE error = nullptr;
    bool redirect = !options.stdoutPath.empty() || !options.stderrPath.empty();
    if (redirect) {
        if (!options.stdoutPath.empty()) output = openOutputFile(options.stdoutPath);
        if (!options.stderrPath.empty()) {
            error = options.stderrPath == options.stdoutPath ? output : openOutputFile(options.stderrPath);
        }
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = output;
        startup.hStdError = error;
    }

    Process process;
    process.job_ = createKillingJob();
    PROCESS_INFORMATION info{};
    BOOL started = FALSE;
    DWORD startError = 0;
    // On a busy machine Wine now and then refuses a start with an internal
    // error before any code of the child runs; a second try goes through.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) Sleep(200);
        started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, redirect,
                                 CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT, environment.data(),
                                 options.workingDirectory.empty() ? nullptr : options.workingDirectory.c_str(),
                                 &startup, &info);
        startError = GetLastError();
        if (started || startError != ERROR_INTERNAL_ERROR) break;
    }
    if (output) CloseHandle(output);
    if (error && error != output) CloseHandle(error);
    if (!started) throwWindowsError("cannot start", commandLine, startError);

    process.process_ = info.hProcess;
    process.processId_ = info.dwProcessId;
    // Without the job, only the process itself can be ended at the end.
    if (process.job_ && !AssignProcessToJobObject(process.job_, info.hProcess)) {
        CloseHandle(process.job_);
        process.job_ = nullptr;
    }
    ResumeThread(info.hThread);
    CloseHandle(info.hThread);
    return process;
}

Process::Process(Process&& other) noexcept
    : process_(std::exchange(other.process_, nullptr)),
      job_(std::exchange(other.job_, nullptr)),
      processId_(std::exchange(other.processId_, 0)) {}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        release();
        process_ = std::exchange(other.process_, nullptr);
        job_ = std::exchange(other.job_, nullptr);
        processId_ = std::exchange(other.processId_, 0);
    }
    return *this;
}

Process::~Process() { release(); }

void Process::release() {
    if (!process_) return;
    terminate();
    CloseHandle(process_);
    if (job_) CloseHandle(job_);
    process_ = nullptr;
    job_ = nullptr;
}

bool Process::isRunning() const {
    return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

std::optional<uint32_t> Process::waitForExit(std::chrono::milliseconds timeout) const {
    if (!process_ || WaitForSingleObject(process_, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) {
        return std::nullopt;
    }
    DWORD code = 0;
    if (!GetExitCodeProcess(process_, &code)) return std::nullopt;
    return static_cast<uint32_t>(code);
}

std::optional<int32_t> Process::waitForExitSigned(std::chrono::milliseconds timeout) const {
    auto code = waitForExit(timeout);
    return code ? std::optional<int32_t>(static_cast<int32_t>(*code)) : std::nullopt;
}

void Process::terminate() {
    if (!process_) return;
    if (job_) TerminateJobObject(job_, kTerminatedExitCode);
    if (isRunning()) TerminateProcess(process_, kTerminatedExitCode);
    WaitForSingleObject(process_, 5000);
}

std::vector<DWORD> Process::processIds() const {
    std::vector<DWORD> ids;
    if (isRunning()) ids.push_back(processId_);
    if (job_) {
        // A byte buffer read with memcpy: indexing the list's one-element
        // array past its first entry is undefined, and the optimiser uses that.
        alignas(JOBOBJECT_BASIC_PROCESS_ID_LIST) unsigned char buffer[sizeof(JOBOBJECT_BASIC_PROCESS_ID_LIST) +
                                                                      63 * sizeof(ULONG_PTR)] = {};
        JOBOBJECT_BASIC_PROCESS_ID_LIST header{};
        header.NumberOfAssignedProcesses = 64;
        std::memcpy(buffer, &header, sizeof(header));
        if (QueryInformationJobObject(job_, JobObjectBasicProcessIdList, buffer, sizeof(buffer), nullptr)) {
            std::memcpy(&header, buffer, sizeof(header));
            const unsigned char* list = buffer + offsetof(JOBOBJECT_BASIC_PROCESS_ID_LIST, ProcessIdList);
            for (DWORD i = 0; i < header.NumberOfProcessIdsInList && i < 64; ++i) {
                ULONG_PTR entry = 0;
                std::memcpy(&entry, list + i * sizeof(ULONG_PTR), sizeof(entry));
                auto id = static_cast<DWORD>(entry);
                if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
            }
        }
    }
    return ids;
}

DWORD Process::startedProcesses() const {
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
    if (!job_ || !QueryInformationJobObject(job_, JobObjectBasicAccountingInformation, &accounting,
                                            sizeof(accounting), nullptr)) {
        return 1;
    }
    return accounting.TotalProcesses;
}

std::vector<Window> Process::windows() const {
    WindowSearch search{processIds(), {}};
    EnumWindows(collectProcessWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::optional<Window> Process::waitForWindow(const std::function<bool(const Window&)>& accept,
                                             std::chrono::milliseconds timeout) const {
    std::optional<Window> found;
    waitUntil([&] {
        for (const Window& window : windows()) {
            if (accept(window)) {
                found = window;
                return true;
            }
        }
        // A process that has ended, with nothing that it started left, shows nothing more.
        return processIds().empty();
    }, timeout);
    // A dialog is shown once its initialisation is done; being able to take a
    // message means it has reached its message loop.
    if (found && !found->sync()) return std::nullopt;
    return found;
}

std::optional<Window> Process::waitForDialog(std::chrono::milliseconds timeout) const {
    return waitForWindow([](const Window& window) { return window.isDialog(); }, timeout);
}

std::optional<Window> Process::waitForMessageBox(std::chrono::milliseconds timeout) const {
    return waitForWindow([](const Window& window) { return window.isMessageBox(); }, timeout);
}

std::optional<Window> Process::waitForCaption(std::wstring_view caption, std::chrono::milliseconds timeout) const {
    return waitForWindow([&](const Window& window) { return window.caption() == caption; }, timeout);
}

std::wstring Process::describe() const {
    std::wstring text = L"process " + std::to_wstring(processId_);
    DWORD code = 0;
    if (isRunning()) {
        text += L" running";
    } else if (process_ && GetExitCodeProcess(process_, &code)) {
        wchar_t exited[40];
        swprintf(exited, 40, L" exited with 0x%08lX", static_cast<unsigned long>(code));
        text += exited;
    }
    std::vector<Window> shown = windows();
    text += shown.empty() ? L", no visible window\n" : L", windows:\n";
    for (const Window& window : shown) text += window.describe();
    return text;
}

}  // namespace zelt::test
