#pragma once
// Restarting the launch when the Java program ends the process with the code
// that "Restart Exit Code" names, as self-updating programs do once their
// files are replaced: this executable starts again with the command line,
// the current directory, the environment and the standard handles that this
// start began with, and the new launcher waits until this process has ended.
//
// A console twin's caller (a prompt, a script) waits for the process it
// started and reads its exit code, so there the process the caller started
// stays as the waiter of the program's runs: it starts the launch as a run
// of its own, and the run whose program asks for a restart leaves the next
// start to the waiter, which makes it once that run's process, and with it
// the VM, is gone.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/plain/text.h"
#include "instance/plain/restart_record.h"
#include "win/child_process.h"
#include "win/error_box.h"
#include "win/unique_handle.h"

namespace zelt {

class Restart {
public:
    // Takes what this start began with, before any step changes it. The
    // variables that carried the record and a waiter's mark here are removed
    // from the environment, so that nothing the Java program starts inherits
    // them.
    Restart();
    Restart(const Restart&) = delete;
    Restart& operator=(const Restart&) = delete;

    // A restarted start waits here until the launcher that restarted it has
    // ended: its single-instance objects, its windows and its hold on the
    // application's files are gone before this start decides anything.
    void waitForPredecessor() const;

    // Starts this executable again, unless the restarts within the last
    // minute have reached the limit. True when the new process started;
    // otherwise the user has been told why not.
    bool startAgain(const std::wstring& executable, const ErrorBox& errors) const;

    // Makes this process the waiter of the program's runs; false when it
    // cannot be one, and the launch goes on in this process.
    bool becomeWaiter();
    bool isWaiter() const { return asked_.valid(); }
    // Starts the runs one after another, each once the one before has ended
    // asking for a restart (within the limit), and returns the exit code of
    // the last; -1 when the first could not be started (the user has been
    // told).
    int waitForRuns(const std::wstring& executable, const ErrorBox& errors) const;

    // This start is a run of a waiter, and these tell it: the waiter's
    // process id (0 without one), and that the program asks for a restart.
    bool startedByWaiter() const { return waiter_.has_value(); }
    DWORD waiterId() const { return waiter_ ? waiter_->waiterId : 0; }
    void askWaiter() const;

    // How many restarts within the last minute led to this start.
    std::size_t recentRestarts() const { return record_ ? record_->times.size() : 0; }

private:
    bool startRun(ChildProcess& run, const std::wstring& executable, const std::optional<RestartRecord>& record,
                  const ErrorBox& errors) const;
    bool startWith(ChildProcess& process, const std::wstring& executable, const TextList& environment,
                   std::vector<HANDLE> inherited, const ErrorBox& errors) const;

    TextList environment_;
    std::wstring directory_;
    std::wstring commandLine_;
    std::optional<RestartRecord> record_;
    std::optional<WaiterMark> waiter_;
    // A waiter's event, which a run sets when its program asks for a restart.
    UniqueHandle asked_;
};

}  // namespace zelt
