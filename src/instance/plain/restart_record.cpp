#include "instance/plain/restart_record.h"

#include <algorithm>
#include <limits>

namespace zelt {
namespace {

// More times than the limit can ever keep means the text is not ours.
constexpr std::size_t mostTimes = restartLimit;

std::optional<std::uint64_t> parseNumber(std::wstring_view text) {
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - L'0');
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// Decimal numbers, each followed by a single blank but the last; nothing
// when there are more than `most`.
std::optional<std::vector<std::uint64_t>> parseNumbers(std::wstring_view text, std::size_t most) {
    std::vector<std::uint64_t> numbers;
    while (!text.empty()) {
        const std::size_t blank = text.find(L' ');
        const std::optional<std::uint64_t> number = parseNumber(text.substr(0, blank));
        if (!number || numbers.size() == most) return std::nullopt;
        numbers.push_back(*number);
        if (blank == std::wstring_view::npos) break;
        text.remove_prefix(blank + 1);
        if (text.empty()) return std::nullopt;
    }
    return numbers;
}

// The entry's name: the text before its "=", the first character excepted
// (the hidden per-drive entries such as "=C:=C:\\" begin with "=").
std::wstring_view entryName(std::wstring_view entry) {
    const std::size_t equals = entry.find(L'=', 1);
    return entry.substr(0, equals);
}

}  // namespace

std::wstring formatRestartRecord(const RestartRecord& record) {
    std::wstring text = std::to_wstring(record.predecessorId) + L' ' + std::to_wstring(record.predecessorCreated);
    for (const std::uint64_t time : record.times) text += L' ' + std::to_wstring(time);
    return text;
}

std::optional<RestartRecord> parseRestartRecord(std::wstring_view text) {
    const std::optional<std::vector<std::uint64_t>> numbers = parseNumbers(text, mostTimes + 2);
    if (!numbers || numbers->size() < 2 || (*numbers)[0] > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    return RestartRecord{static_cast<std::uint32_t>((*numbers)[0]), (*numbers)[1], {numbers->begin() + 2, numbers->end()}};
}

std::wstring formatWaiterMark(const WaiterMark& mark) {
    return std::to_wstring(mark.waiterId) + L' ' + std::to_wstring(mark.event);
}

std::optional<WaiterMark> parseWaiterMark(std::wstring_view text) {
    constexpr std::uint64_t most = std::numeric_limits<std::uint32_t>::max();
    const std::optional<std::vector<std::uint64_t>> numbers = parseNumbers(text, 2);
    if (!numbers || numbers->size() != 2 || (*numbers)[0] > most || (*numbers)[1] > most || (*numbers)[1] == 0) {
        return std::nullopt;
    }
    return WaiterMark{static_cast<std::uint32_t>((*numbers)[0]), static_cast<std::uint32_t>((*numbers)[1])};
}

std::optional<std::vector<std::uint64_t>> admitRestart(const std::vector<std::uint64_t>& times, std::uint64_t now) {
    std::vector<std::uint64_t> recent;
    // A time after now is not from this boot's clock: it does not count.
    std::copy_if(times.begin(), times.end(), std::back_inserter(recent),
                 [now](std::uint64_t time) { return time <= now && now - time < restartWindowMilliseconds; });
    if (recent.size() >= restartLimit) return std::nullopt;
    recent.push_back(now);
    return recent;
}

void setEnvironmentEntry(TextList& entries, std::wstring_view name, std::wstring_view value) {
    std::wstring entry = std::wstring(name) + L'=' + std::wstring(value);
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const std::wstring& e) { return equalsIgnoringCase(entryName(e), name); });
    if (found != entries.end()) {
        *found = std::move(entry);
    } else {
        entries.push_back(std::move(entry));
    }
}

std::wstring environmentBlock(const TextList& entries) {
    std::wstring block;
    for (const std::wstring& entry : entries) {
        block += entry;
        block.push_back(L'\0');
    }
    // An empty environment is still two zeros.
    if (entries.empty()) block.push_back(L'\0');
    block.push_back(L'\0');
    return block;
}

}  // namespace zelt
