#pragma once
// Time stamps in the names of output files: the text between the first and
// the last "%" of a name is a picture of the launch time. The Windows
// formatting functions are passed in, so the parsing, the millisecond
// letter and the order of the passes are plain C++.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zelt {

struct LaunchTime {
    unsigned year = 0;
    unsigned month = 0;
    unsigned day = 0;
    unsigned hour = 0;
    unsigned minute = 0;
    unsigned second = 0;
    unsigned milliseconds = 0;
};

// Formats one run of one picture letter ("HH", "tt", "yyyy", "MMM") with the
// launch time; nullopt when the formatting fails.
using PictureFormat = std::function<std::optional<std::wstring>(std::wstring_view picture)>;

// The formatting writes into buffers of 260 characters, terminator included.
inline constexpr std::size_t longestExpandedPattern = 259;

// The name with its pattern (both "%" included) replaced by the launch time:
// every "L" becomes the milliseconds in decimal, time pictures (h H m s t) go
// to formatTime, date pictures (d M y g) to formatDate, text in single quotes
// is literal ("''" is one quote) and anything else is copied. Each run is
// formatted once, so the letters of an AM/PM marker or of quoted text are
// never read again as pictures. One "%" alone gives an empty pattern, which
// just goes. When a formatting fails, or the expanded pattern is longer than
// longestExpandedPattern, the name comes back as it was.
std::wstring expandTimestamp(std::wstring_view name, unsigned milliseconds, const PictureFormat& formatTime,
                             const PictureFormat& formatDate);

// "YYYY-MM-DD hh:mm:ss.mmm" (24-hour clock, three digits of milliseconds);
// nullopt for anything else or a value out of range.
std::optional<LaunchTime> parseLaunchTime(std::wstring_view text);

}  // namespace zelt
