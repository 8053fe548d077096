// Starting the program under test and watching it: its windows, its exit.
//
// The process runs in a job of its own, so that whatever it starts (the
// paired launcher, a second instance) goes with it: destroying the Process
// ends them all when they are still running, so a failed test never leaves
// anything behind.
#pragma once

#include "timeouts.h"
#include "window.h"

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelt::test {

struct LaunchOptions {
    // The command line after the quoted program path and one blank, exactly
    // as given, so that tests control the quoting.
    std::wstring arguments{};
    // The whole command line, program name included, in place of the quoted
    // path and `arguments`: for tests of how the program name is dropped.
    std::optional<std::wstring> commandLine{};
    // Variables set (or replaced) and removed in the child's environment,
    // which is otherwise the harness's own.
    std::vector<std::pair<std::wstring, std::wstring>> setEnvironment{};
    std::vector<std::wstring> removeEnvironment{};
    // The child's current directory; empty for the harness's.
    std::wstring workingDirectory{};
    // Files that receive the child's standard output and error; empty for none.
    std::wstring stdoutPath{};
    std::wstring stderrPath{};
};

class Process {
public:
    // Throws HarnessError when the process cannot be started.
    static Process start(std::wstring_view exePath, const LaunchOptions& options = {});

    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

    DWORD id() const { return processId_; }
    HANDLE handle() const { return process_; }
    bool isRunning() const;

    // The exit code as Windows reports it (so -1 is 0xFFFFFFFF); nullopt when
    // the process is still running after `timeout`.
    std::optional<uint32_t> waitForExit(std::chrono::milliseconds timeout = kUiTimeout) const;
    std::optional<int32_t> waitForExitSigned(std::chrono::milliseconds timeout = kUiTimeout) const;
    // Ends the process and everything it started.
    void terminate();

    // The ids of this process and of the processes it started.
    std::vector<DWORD> processIds() const;
    // How many processes have run in its job so far, this one included,
    // whether they still run or not.
    DWORD startedProcesses() const;
    // Their visible top-level windows, owned ones included, in Z order.
    std::vector<Window> windows() const;

    // The first visible window that `accept` takes, once its thread takes
    // messages; nullopt on timeout or when the process has ended.
    std::optional<Window> waitForWindow(const std::function<bool(const Window&)>& accept,
                                        std::chrono::milliseconds timeout = kUiTimeout) const;
    std::optional<Window> waitForDialog(std::chrono::milliseconds timeout = kUiTimeout) const;
    std::optional<Window> waitForMessageBox(std::chrono::milliseconds timeout = kUiTimeout) const;
    std::optional<Window> waitForCaption(std::wstring_view caption,
                                         std::chrono::milliseconds timeout = kUiTimeout) const;

    // The state of the process and its windows, for failure messages.
    std::wstring describe() const;

private:
    Process() = default;
    void release();

    HANDLE process_ = nullptr;
    HANDLE job_ = nullptr;
    DWORD processId_ = 0;
};

}  // namespace zelt::test
