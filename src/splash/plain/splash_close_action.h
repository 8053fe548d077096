#pragma once
// The runtime splash library's close function, kept so that the splash can be
// taken down when the launch fails or the process ends, and called at most
// once.
#include <utility>

namespace zelt {

class SplashCloseAction {
public:
    // A plain C function: the library exports it with the C calling convention.
    using Function = void (*)();

    SplashCloseAction() = default;
    SplashCloseAction(const SplashCloseAction&) = delete;
    SplashCloseAction& operator=(const SplashCloseAction&) = delete;
    ~SplashCloseAction() { runAndClear(); }

    Function held() const { return function_; }
    bool empty() const { return function_ == nullptr; }

    // Holds function (which may be null) in place of what was held, without
    // calling the old one.
    void hold(Function function) { function_ = function; }

    // Calls the held function, if any, and forgets it, so a second call does
    // nothing.
    void runAndClear() {
        if (const Function function = std::exchange(function_, nullptr)) function();
    }

private:
    Function function_ = nullptr;
};

}  // namespace zelt
