// Time stamps in the names of output files, with fake formatting functions
// that answer, fail or answer at length as the input asks; and the fixed
// launch time that the tests pass in.
#include <algorithm>
#include <cstdio>

#include "fuzz_support.h"
#include "jvm/session/plain/timestamp_pattern.h"

using namespace zelt;

namespace {

bool isPictureLetter(wchar_t c) { return std::wstring_view(L"hHmstdMyg").find(c) != std::wstring_view::npos; }

struct FakeFormat {
    std::size_t failAfter;      // calls that succeed before one fails
    std::size_t answerLength;  // characters of each answer, beside the picture
    std::size_t* calls;

    std::optional<std::wstring> operator()(std::wstring_view picture) const {
        fuzz::check(!picture.empty(), "a picture is never empty");
        fuzz::check(std::all_of(picture.begin(), picture.end(), [&](wchar_t c) { return c == picture.front(); }),
                    "one run of one letter at a time");
        fuzz::check(isPictureLetter(picture.front()), "only picture letters are formatted");
        if ((*calls)++ >= failAfter) return std::nullopt;
        return std::wstring(answerLength, L'%') + std::wstring(picture);
    }
};

void checkExpansion(std::wstring_view name, unsigned milliseconds, const FakeFormat& time, const FakeFormat& date) {
    const std::wstring expanded = expandTimestamp(name, milliseconds, time, date);
    const std::size_t first = name.find(L'%');
    if (first == std::wstring_view::npos) {
        fuzz::check(expanded == name, "a name without % stays");
        return;
    }
    fuzz::check(*time.calls + *date.calls <= name.size(), "each run formatted once");
    // Every answer adds a character at least, so a pattern that has grown
    // too long is given up at once, however long the name.
    fuzz::check(*time.calls + *date.calls <= longestExpandedPattern + 1, "no formatting beyond the longest stamp");
    if (expanded == name) return;
    const std::size_t last = name.rfind(L'%');
    const std::wstring_view before = name.substr(0, first);
    const std::wstring_view after = name.substr(last + 1);
    fuzz::check(expanded.starts_with(before) && expanded.ends_with(after), "text around the pattern kept");
    fuzz::check(expanded.size() - before.size() - after.size() <= longestExpandedPattern, "the time stamp fits");
}

// A parsed launch time prints back into the text it came from.
void checkLaunchTime(std::wstring_view text) {
    const std::optional<LaunchTime> time = parseLaunchTime(text);
    if (!time) return;
    char printed[64];
    std::snprintf(printed, sizeof printed, "%04u-%02u-%02u %02u:%02u:%02u.%03u", time->year, time->month, time->day,
                  time->hour, time->minute, time->second, time->milliseconds);
    fuzz::check(std::wstring(printed, printed + std::char_traits<char>::length(printed)) == text,
                "a launch time round trip");
}

}  // namespace

// Byte one: after how many calls a formatting fails; byte two: how long the
// answers are; the rest: the file name.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    std::size_t timeCalls = 0;
    std::size_t dateCalls = 0;
    const std::size_t failAfter = data[0] == 0xFF ? SIZE_MAX : data[0];
    const FakeFormat time{failAfter, data[1] % 64u, &timeCalls};
    const FakeFormat date{failAfter, data[1] / 64u, &dateCalls};
    const std::wstring name = fuzz::wideText(data + 2, size - 2);
    checkExpansion(name, data[1] * 4u % 1000u, time, date);
    checkLaunchTime(name);
    return 0;
}
