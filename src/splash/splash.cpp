#include "splash/splash.h"

#include "config/settings_schema.h"
#include "report/report_text.h"
#include "splash/native_splash.h"

namespace zelt {

void Splash::start(const SettingsFile& file, const std::wstring& jvmLibraryPath, StartupReport& report) {
    const std::wstring image = file.getString(splashScreenKey.section, splashScreenKey.key);
    const std::wstring shadowSetting = file.getString(splashShadowSwitch.section, splashShadowSwitch.key);
    const std::wstring preference = file.getString(nativeSplashSwitch.section, nativeSplashSwitch.key);
    report.note([&] {
        return L"Splash Screen: " + settingText(image) + L", Splash Screen Shadow: " + settingText(shadowSetting) +
               L", Preffer Native Splash Screen: " + settingText(preference);
    });
    const bool prefersNativeSplash = isSwitchOn(nativeSplashSwitch, preference);
    if (image.empty()) return;

    const std::wstring library = findSplashLibrary(jvmLibraryPath);
    if (prefersNativeSplash && !library.empty() && startNativeSplash(library, image, jvmLibraryPath, nativeClose_)) {
        return;
    }
    const bool shadow = isSwitchOn(splashShadowSwitch, shadowSetting);
    window_ = std::make_unique<SplashWindow>(image, shadow, messageOwner_);
    // Without its thread the launch simply goes on without a splash.
    if (!window_->start()) window_.reset();
}

}  // namespace zelt
