#include "jvm/session/plain/timestamp_pattern.h"

#include <array>

namespace zelt {
namespace {

bool isTimePicture(wchar_t c) { return c == L'h' || c == L'H' || c == L'm' || c == L's' || c == L't'; }
bool isDatePicture(wchar_t c) { return c == L'd' || c == L'M' || c == L'y' || c == L'g'; }

std::wstring withMilliseconds(std::wstring_view pattern, unsigned milliseconds) {
    const std::wstring digits = std::to_wstring(milliseconds);
    std::wstring result;
    for (const wchar_t c : pattern) {
        if (c == L'L') {
            result += digits;
        } else {
            result += c;
        }
    }
    return result;
}

// Copies the quoted text that starts after the opening quote at `position`
// and returns the position after the closing one. Inside, "''" stands for
// one quote; an unclosed quote runs to the end.
std::size_t copyQuoted(std::wstring_view pattern, std::size_t position, std::wstring& out) {
    while (position < pattern.size()) {
        if (pattern[position] == L'\'') {
            if (position + 1 < pattern.size() && pattern[position + 1] == L'\'') {
                out += L'\'';
                position += 2;
                continue;
            }
            return position + 1;
        }
        out += pattern[position++];
    }
    return position;
}

std::optional<std::wstring> expandPattern(std::wstring_view pattern, const PictureFormat& formatTime,
                                          const PictureFormat& formatDate) {
    std::wstring out;
    std::size_t position = 0;
    while (position < pattern.size()) {
        // Given up as soon as it is too long: a long name must not cost a
        // formatting call for each of its pictures.
        if (out.size() > longestExpandedPattern) return std::nullopt;
        const wchar_t c = pattern[position];
        if (c == L'\'') {
            position = copyQuoted(pattern, position + 1, out);
            continue;
        }
        const PictureFormat* format = isTimePicture(c) ? &formatTime : isDatePicture(c) ? &formatDate : nullptr;
        if (format == nullptr) {
            out += c;
            ++position;
            continue;
        }
        std::size_t end = pattern.find_first_not_of(c, position);
        if (end == std::wstring_view::npos) end = pattern.size();
        const std::optional<std::wstring> piece = (*format)(pattern.substr(position, end - position));
        if (!piece) return std::nullopt;
        out += *piece;
        position = end;
    }
    if (out.size() > longestExpandedPattern) return std::nullopt;
    return out;
}

// The number in text[position, position + digits), or nullopt.
std::optional<unsigned> digitsAt(std::wstring_view text, std::size_t position, std::size_t digits) {
    unsigned value = 0;
    for (std::size_t i = position; i < position + digits; ++i) {
        if (i >= text.size() || text[i] < L'0' || text[i] > L'9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(text[i] - L'0');
    }
    return value;
}

}  // namespace

std::wstring expandTimestamp(std::wstring_view name, unsigned milliseconds, const PictureFormat& formatTime,
                             const PictureFormat& formatDate) {
    const std::size_t first = name.find(L'%');
    if (first == std::wstring_view::npos) return std::wstring(name);
    const std::size_t last = name.rfind(L'%');
    const std::size_t length = last > first ? last - first - 1 : 0;
    const std::wstring pattern = withMilliseconds(name.substr(first + 1, length), milliseconds);
    const std::optional<std::wstring> expanded = expandPattern(pattern, formatTime, formatDate);
    if (!expanded) return std::wstring(name);
    return std::wstring(name.substr(0, first)) + *expanded + std::wstring(name.substr(last + 1));
}

std::optional<LaunchTime> parseLaunchTime(std::wstring_view text) {
    constexpr std::wstring_view shape = L"0000-00-00 00:00:00.000";
    if (text.size() != shape.size()) return std::nullopt;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        if (shape[i] != L'0' && text[i] != shape[i]) return std::nullopt;
    }
    struct Field {
        std::size_t position;
        std::size_t digits;
        unsigned low;
        unsigned high;
        unsigned LaunchTime::*member;
    };
    constexpr std::array<Field, 7> fields{{
        {0, 4, 1601, 30827, &LaunchTime::year},
        {5, 2, 1, 12, &LaunchTime::month},
        {8, 2, 1, 31, &LaunchTime::day},
        {11, 2, 0, 23, &LaunchTime::hour},
        {14, 2, 0, 59, &LaunchTime::minute},
        {17, 2, 0, 59, &LaunchTime::second},
        {20, 3, 0, 999, &LaunchTime::milliseconds},
    }};
    LaunchTime time;
    for (const Field& field : fields) {
        const std::optional<unsigned> value = digitsAt(text, field.position, field.digits);
        if (!value || *value < field.low || *value > field.high) return std::nullopt;
        time.*field.member = *value;
    }
    return time;
}

}  // namespace zelt
