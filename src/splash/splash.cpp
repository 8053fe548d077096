#include "splash/splash.h"

#include "config/plain/settings_schema.h"
#include "report/plain/report_text.h"
#include "splash/native_splash.h"

namespace zelt {

void Splash::start(const SplashSettings& settings, const std::wstring& jvmLibraryPath, StartupReport& report) {
    const std::wstring& image = settings.image;
    report.note([&] {
        return std::wstring(splashScreenKey.key) + L": " + settingText(image) + L", " +
               std::wstring(splashShadowSwitch.key) + L": " + settingText(settings.shadowText) + L", " +
               std::wstring(nativeSplashSwitch.key) + L": " + settingText(settings.prefersNativeText);
    });
    if (image.empty()) return;

    const std::wstring library = findSplashLibrary(jvmLibraryPath);
    if (settings.prefersNative && !library.empty() && startNativeSplash(library, image, jvmLibraryPath, nativeClose_)) {
        return;
    }
    window_ = std::make_unique<SplashWindow>(image, settings.shadow, messageOwner_);
    // Without its thread the launch simply goes on without a splash.
    if (!window_->start()) window_.reset();
}

}  // namespace zelt
