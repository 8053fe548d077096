#include "jvm/session/launch_time.h"

#include <optional>

#include "jvm/session/plain/timestamp_pattern.h"
#include "win/environment.h"

namespace zelt {
namespace {

// The formatting writes into buffers of this size, terminator included.
constexpr int formatBufferSize = static_cast<int>(longestExpandedPattern) + 1;

SYSTEMTIME toSystemTime(const LaunchTime& time) {
    SYSTEMTIME result{};
    result.wYear = static_cast<WORD>(time.year);
    result.wMonth = static_cast<WORD>(time.month);
    result.wDay = static_cast<WORD>(time.day);
    result.wHour = static_cast<WORD>(time.hour);
    result.wMinute = static_cast<WORD>(time.minute);
    result.wSecond = static_cast<WORD>(time.second);
    result.wMilliseconds = static_cast<WORD>(time.milliseconds);
    // The date formatting works the day of the week out itself.
    return result;
}

using FormatFunction = int(WINAPI*)(LCID, DWORD, const SYSTEMTIME*, LPCWSTR, LPWSTR, int);

PictureFormat pictureFormat(FormatFunction format, const SYSTEMTIME& time) {
    return [format, &time](std::wstring_view picture) -> std::optional<std::wstring> {
        const std::wstring terminated(picture);
        std::wstring result(formatBufferSize, L'\0');
        const int length = format(LOCALE_USER_DEFAULT, 0, &time, terminated.c_str(), result.data(), formatBufferSize);
        if (length <= 0) return std::nullopt;
        result.resize(static_cast<std::size_t>(length) - 1);
        return result;
    };
}

}  // namespace

SYSTEMTIME launchTime() {
    if (const std::optional<std::wstring> fixed = environmentVariable(fixedLaunchTimeVariable)) {
        if (const std::optional<LaunchTime> time = parseLaunchTime(*fixed)) return toSystemTime(*time);
    }
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return now;
}

void expandTimestamp(std::wstring& name, const SYSTEMTIME& time) {
    name = expandTimestamp(name, time.wMilliseconds, pictureFormat(&GetTimeFormatW, time),
                           pictureFormat(&GetDateFormatW, time));
}

}  // namespace zelt
