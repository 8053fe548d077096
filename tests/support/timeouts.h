// Safety limits of the harness's waits. They only keep a broken run from
// hanging; no test measures time with them.
#pragma once

#include <chrono>
#include <thread>

namespace zelt::test {

using namespace std::chrono_literals;

// A window to appear or go, a process to end.
inline constexpr std::chrono::milliseconds kUiTimeout = 20s;
// An icon control to be painted once its dialog is up.
inline constexpr std::chrono::milliseconds kPaintTimeout = 5s;
// How often a wait looks again.
inline constexpr std::chrono::milliseconds kPollInterval = 20ms;

// Calls `condition` until it returns true or `timeout` has passed; returns its
// last answer.
template <typename Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds timeout = kUiTimeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
}

}  // namespace zelt::test
