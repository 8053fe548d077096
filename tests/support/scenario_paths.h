// Where the programs under test are. The build writes their paths into the
// harness; the environment variables ZELT_EXE and ZELT_MSGBOX_PROBE override
// them (for example to run the scenarios against another build of the
// launcher). Either may be a Windows path or, under Wine, a Unix path.
#pragma once

#include <string>
#include <string_view>

namespace zelt::test {

// The launcher executable under test.
std::wstring launcherPath();

// The harness's own message-box probe (msgbox_probe.cpp).
std::wstring msgboxProbePath();

// A Unix path ("/work/...") as Wine's Windows path ("Z:\work\..."); any other
// path unchanged.
std::wstring toWindowsPath(std::wstring_view path);

// True when the tests run under Wine rather than Windows.
bool runningUnderWine();

}  // namespace zelt::test
