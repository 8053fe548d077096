// The splash step of the hosting run: which splash, if any, shows the image.
#include "config/setting_sections.h"
#include "config/settings_file.h"
#include "config/switch_keys.h"
#include "core/launcher_app.h"
#include "report/report_text.h"
#include "splash/java_splash.h"

namespace zelt {

bool LauncherApp::startSplash() {
    // Read from the file alone, as written: never from the built-in layer or
    // a "+" section, never expanded.
    const SettingsFile& file = settingsStore_->file();
    settings_.splashImage = file.getString(displaySection, L"Splash Screen");
    settings_.splashShadow = file.getString(displaySection, splashShadowSwitch.key);
    const std::wstring preference = file.getString(displaySection, nativeSplashSwitch.key);
    report_.note([&] {
        return L"Splash Screen: " + settingText(settings_.splashImage) + L", Splash Screen Shadow: " +
               settingText(settings_.splashShadow) + L", Preffer Native Splash Screen: " + settingText(preference);
    });
    const bool prefersRuntimeLibrary = isSwitchOn(nativeSplashSwitch, preference);
    if (settings_.splashImage.empty()) return true;

    const std::wstring library = findSplashLibrary(jvmLibraryPath_);
    if (prefersRuntimeLibrary && !library.empty() &&
        startJavaSplash(library, settings_.splashImage, jvmLibraryPath_, splashCloseAction_)) {
        return true;
    }
    const bool shadow = isSwitchOn(splashShadowSwitch, settings_.splashShadow);
    splashWindow_ = std::make_unique<SplashWindow>(settings_.splashImage, shadow, messageOwner_);
    // Without its thread the launch simply goes on without a splash.
    if (!splashWindow_->start()) splashWindow_.reset();
    return true;
}

void LauncherApp::closeNativeSplash() { splashWindow_.reset(); }

}  // namespace zelt
