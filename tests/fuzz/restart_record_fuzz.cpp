// The record a restarted launcher finds in its environment, and the mark of
// a run that a waiter started: anyone can set the variables, so any text
// either reads back as the very record or mark it spells, or as none; and
// whatever times a record holds, a restart is admitted only below the limit.
#include "fuzz_support.h"
#include "instance/plain/restart_record.h"

using namespace zelt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::wstring text = fuzz::wideText(data, size);
    const bool leadingZero = text.starts_with(L'0') || text.find(L" 0") != std::wstring::npos;
    if (const std::optional<WaiterMark> mark = parseWaiterMark(text)) {
        fuzz::check(formatWaiterMark(*mark) == text || leadingZero, "a mark reads back as its text, leading zeros aside");
        fuzz::check(parseWaiterMark(formatWaiterMark(*mark)) == mark && mark->event != 0, "a mark round-trips");
    }
    const std::optional<RestartRecord> record = parseRestartRecord(text);
    if (!record) return 0;
    fuzz::check(formatRestartRecord(*record) == text || leadingZero, "a record reads back as its text, leading zeros aside");
    fuzz::check(parseRestartRecord(formatRestartRecord(*record)) == record, "a record round-trips");
    fuzz::check(record->times.size() <= restartLimit, "no more times than the limit keeps");
    for (const std::uint64_t now : {std::uint64_t{0}, std::uint64_t{60'000}, record->times.empty() ? 1 : record->times.back()}) {
        const auto admitted = admitRestart(record->times, now);
        if (!admitted) continue;
        fuzz::check(admitted->size() <= restartLimit && admitted->back() == now, "an admitted restart is counted");
    }
    return 0;
}
