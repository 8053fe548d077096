#pragma once
// What a launcher that restarts its program tells the launcher it starts,
// through a variable of the new process's environment: which process to wait
// for, and when the earlier restarts of the chain happened, so that a program
// that always asks for a restart cannot spin for ever.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/plain/text.h"

namespace zelt {

// At most this many restarts within the window; the next one is refused.
inline constexpr std::size_t restartLimit = 5;
inline constexpr std::uint64_t restartWindowMilliseconds = 60'000;

struct RestartRecord {
    // The launcher that made the restart, and its creation time, so that a
    // process id that Windows has given to another process since is not
    // waited for.
    std::uint32_t predecessorId = 0;
    std::uint64_t predecessorCreated = 0;
    // The system's millisecond tick count at each restart, oldest first.
    std::vector<std::uint64_t> times;

    bool operator==(const RestartRecord&) const = default;
};

// "id created time..." in decimal, separated by blanks.
std::wstring formatRestartRecord(const RestartRecord& record);
// Nothing for a text that formatRestartRecord did not make (anyone can set
// the variable): the start then counts as a first one.
std::optional<RestartRecord> parseRestartRecord(std::wstring_view text);

// What a console twin that stays to wait for its program's runs tells each
// run it starts: its own process id, so that the run does not count it as
// another user of the console, and the event that the run sets when its
// program asks for a restart (a handle value the run inherits).
struct WaiterMark {
    std::uint32_t waiterId = 0;
    std::uint32_t event = 0;

    bool operator==(const WaiterMark&) const = default;
};

// "id event" in decimal.
std::wstring formatWaiterMark(const WaiterMark& mark);
// Nothing for a text that formatWaiterMark did not make, or that names no
// handle.
std::optional<WaiterMark> parseWaiterMark(std::wstring_view text);

// The times of the restarts within the window before now, now appended; or
// nothing when restartLimit of them lie within it already.
std::optional<std::vector<std::uint64_t>> admitRestart(const std::vector<std::uint64_t>& times, std::uint64_t now);

// An environment as "NAME=value" entries (a block's strings in order), with
// the variable `name` set to value: its entry replaced where it is (names
// compare without regard to case), or appended.
void setEnvironmentEntry(TextList& entries, std::wstring_view name, std::wstring_view value);
// The entries as an environment block for CreateProcessW: each followed by
// a zero, the whole by another.
std::wstring environmentBlock(const TextList& entries);

}  // namespace zelt
