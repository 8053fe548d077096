#include "timing.h"

#include <windows.h>
#include <psapi.h>

#include <atomic>
#include <cstdint>

#include "report_writer.h"

namespace zelt::testjvm {
namespace {

// The most precise system time there is (Windows 8 and later), looked up at
// run time so that the library still loads on Windows 7.
using PreciseTimeProc = void(WINAPI*)(FILETIME*);

PreciseTimeProc preciseTimeProc()
{
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    FARPROC found = kernel != nullptr ? GetProcAddress(kernel, "GetSystemTimePreciseAsFileTime") : nullptr;
    return reinterpret_cast<PreciseTimeProc>(reinterpret_cast<void (*)()>(found));
}

// 100-ns ticks since 1601-01-01 UTC, the unit of GetProcessTimes.
std::int64_t systemTimeNow()
{
    static const PreciseTimeProc precise = preciseTimeProc();
    FILETIME now{};
    if (precise != nullptr) {
        precise(&now);
    } else {
        GetSystemTimeAsFileTime(&now);
    }
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime);
}

bool timingWanted()
{
    static const bool wanted = GetEnvironmentVariableW(L"ZELT_TESTJVM_TIMING", nullptr, 0) > 0;
    return wanted;
}

// Taken by the library's static initialisation, i.e. while the host's
// LoadLibrary runs.
const std::int64_t loadedAt = systemTimeNow();
std::atomic<std::int64_t> createEnteredAt{0};
std::atomic<bool> mainRecorded{false};

}  // namespace

void noteCreateEntered()
{
    std::int64_t expected = 0;
    createEnteredAt.compare_exchange_strong(expected, systemTimeNow());
}

void recordMainTiming()
{
    if (!timingWanted()) return;
    const std::int64_t enteredAt = systemTimeNow();
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    const bool haveMemory = GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory) != FALSE;
    // Only the first main counts: that is where start-up ends.
    if (mainRecorded.exchange(true)) return;
    reportNumber("timing.loaded", loadedAt);
    reportNumber("timing.createEntered", createEnteredAt.load());
    reportNumber("timing.mainEntered", enteredAt);
    if (haveMemory) {
        reportNumber("timing.peakWorkingSet", static_cast<std::int64_t>(memory.PeakWorkingSetSize));
        reportNumber("timing.workingSet", static_cast<std::int64_t>(memory.WorkingSetSize));
    }
}

}  // namespace zelt::testjvm
