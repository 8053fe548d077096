#pragma once
// Restarting the launch when the Java program ends the process with the code
// that "Restart Exit Code" names, as self-updating programs do once their
// files are replaced: this executable starts again with the command line,
// the current directory and the environment that this start began with, and
// the new launcher waits until this process has ended.
#include <cstddef>
#include <optional>
#include <string>

#include "base/text.h"
#include "instance/restart_record.h"
#include "win/error_box.h"

namespace zelt {

class Restart {
public:
    // Takes what this start began with, before any step changes it. The
    // variable that carried the record here is removed from the environment,
    // so that nothing the Java program starts inherits it.
    Restart();

    // A restarted start waits here until the launcher that restarted it has
    // ended: its single-instance objects, its windows and its hold on the
    // application's files are gone before this start decides anything.
    void waitForPredecessor() const;

    // Starts this executable again, unless the restarts within the last
    // minute have reached the limit. True when the new process started;
    // otherwise the user has been told why not.
    bool startAgain(const std::wstring& executable, const ErrorBox& errors) const;

    // How many restarts within the last minute led to this start.
    std::size_t recentRestarts() const { return record_ ? record_->times.size() : 0; }

private:
    TextList environment_;
    std::wstring directory_;
    std::wstring commandLine_;
    std::optional<RestartRecord> record_;
};

}  // namespace zelt
