#pragma once
// The splash of a launch: the runtime's own splash library (the "native
// splash") when the settings prefer it and the runtime has one, the
// launcher's own window otherwise. It owns both and closes each on its own:
// the window as soon as the program fails or the launch ends, the runtime's
// splash last, since the VM's shutdown may take long.
#include <windows.h>

#include <atomic>
#include <memory>
#include <string>

#include "config/plain/launch_plan.h"
#include "report/startup_report.h"
#include "splash/plain/splash_close_action.h"
#include "splash/splash_window.h"

namespace zelt {

class Splash {
public:
    // messageOwner receives the window while it is shown (see SplashWindow).
    explicit Splash(std::atomic<HWND>& messageOwner) : messageOwner_(messageOwner) {}
    Splash(const Splash&) = delete;
    Splash& operator=(const Splash&) = delete;
    ~Splash() {
        closeWindow();
        closeNativeSplash();
    }

    // Shows the image that the settings name, if any, noting the splash
    // settings in the report. The image's path is used as written, never
    // expanded. A splash that cannot be shown is no failure of the launch.
    void start(const SplashSettings& settings, const std::wstring& jvmLibraryPath, StartupReport& report);

    // Ends the window's thread and drops the window; safe to call when none
    // is shown, and from the VM's thread.
    void closeWindow() { window_.reset(); }
    // Has the runtime's splash library close its splash, once.
    void closeNativeSplash() { nativeClose_.runAndClear(); }

private:
    std::atomic<HWND>& messageOwner_;
    std::unique_ptr<SplashWindow> window_;
    SplashCloseAction nativeClose_;
};

}  // namespace zelt
