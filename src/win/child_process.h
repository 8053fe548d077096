#pragma once
// Starting a program as a child of this process, and owning it until it is
// waited for: only the handles named reach it, and each handle's own
// inheritance flag is the same after the start as before.
#include <windows.h>

#include <string>
#include <vector>

#include "win/unique_handle.h"

namespace zelt {

struct ProcessStart {
    // The program by its full path, so that no search decides what runs.
    std::wstring application{};
    // The whole command line, program name included.
    std::wstring commandLine{};
    // An environment block of "NAME=value" strings, each ending with a zero
    // and the whole with another; empty for this process's environment.
    std::wstring environment{};
    // The child's current folder; empty for this process's.
    std::wstring folder{};
    // The child gets this process's standard handles (a caller's pipes or
    // files, or the console), whichever of them it has.
    bool standardHandles = false;
    // Further handles the child inherits, by the same values.
    std::vector<HANDLE> inherited{};
};

class ChildProcess {
public:
    // False, with the Windows error code in `error`, when it did not start.
    bool start(const ProcessStart& start, DWORD& error);

    // The child's process handle, open while this lives.
    HANDLE handle() const { return process_.get(); }
    // Waits for the child without a time limit; its exit code, or -1 when
    // Windows cannot tell it.
    int waitForExit() const;

private:
    UniqueHandle process_;
};

}  // namespace zelt
