#pragma once
// The launch time that the time stamps in the names of output files show.
#include <windows.h>

#include <string>

namespace zelt {

// Fixes the launch time, as "YYYY-MM-DD hh:mm:ss.mmm", so that a test knows
// the names the time stamps make; set by the test harness only.
inline constexpr wchar_t fixedLaunchTimeVariable[] = L"ZELT_TEST_LAUNCH_TIME";

// The local time of this launch, or the fixed time when the variable holds one.
SYSTEMTIME launchTime();

// Replaces the time-stamp pattern of name (the text between its first and its
// last "%") with time in the user's default locale.
void expandTimestamp(std::wstring& name, const SYSTEMTIME& time);

}  // namespace zelt
