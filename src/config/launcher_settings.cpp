#include "config/launcher_settings.h"

#include "base/path.h"
#include "base/text.h"
#include "config/layered_settings.h"
#include "config/main_module.h"
#include "config/per_user_settings_path.h"
#include "config/setting_sections.h"
#include "config/switch_keys.h"
#include "win/directory_search.h"
#include "win/environment.h"

namespace zelt {
namespace {

// A relative path names something beside the executable, never something in
// whatever folder the process happened to be started from.
std::wstring besideExecutable(const std::wstring& path, const std::wstring& executable) {
    if (path.empty() || isAbsolutePath(path)) return path;
    return cutAtLastBackslash(executable) + L"\\" + path;
}

// The per-user file is the user's to write: an elevated start never reads
// it, and a service has no user of its own. Read once, for both its keys.
void readPerUserSettings(const LayeredSettings& store, const std::wstring& executable, bool elevatedStart,
                         LauncherSettings& settings) {
    std::optional<std::wstring> jrePath;
    const std::wstring perUser =
        settings.isService || elevatedStart ? std::wstring() : ownPerUserSettingsPath(settings, executable, false);
    if (!perUser.empty() && entryExists(perUser)) {
        const SettingsFile file(perUser);
        // Only a file that holds the key decides, so that one that holds
        // only VM parameters leaves the settings file's "JRE Path" in force.
        // The runtime-not-found dialog always writes the key.
        jrePath = file.findString(runtimeSection, L"JRE Path");
        settings.perUserJrePath = jrePath.has_value();
        settings.userVmParameters = {perUser, file.getString(runtimePlusSection, L"Virtual Machine Parameters")};
    }
    if (!jrePath) jrePath = store.getString(runtimeSection, L"JRE Path");
    settings.jrePath = besideExecutable(*jrePath, executable);
}

}  // namespace

bool readLauncherSettings(const LayeredSettings& store, const std::wstring& executable, bool elevatedStart,
                          LauncherSettings& settings) {
    // The product's identity never comes from the built-in layer.
    settings.productCode = store.file().getString(productSection, L"Product Code");
    settings.productName = store.file().getString(productSection, L"Product Name");
    settings.versionRange.minimum = minimumFromSetting(store.getString(runtimeSection, L"Minimum Version"));
    settings.versionRange.maximum = maximumFromSetting(store.getString(runtimeSection, L"Maximum Version"));
    settings.isService = readSwitch(store, applicationTypeSwitch);
    settings.versionRange.preferred = splitPreferredVersions(store.getString(runtimeSection, L"Preferred versions"));
    readPerUserSettings(store, executable, elevatedStart, settings);
    settings.jvmType = jvmTypeFromSetting(store.getString(runtimeSection, L"JVM Type"));
    applyJvmSource(store.getString(runtimeSection, L"JVM Source"), settings.sources);
    applyVmProvider(store.getString(runtimeSection, L"VM Provider"), settings.vendors);
    settings.classicRegistrySearch = readSwitch(store, registrySearchSwitch);

    settings.mainJar = besideExecutable(expandedEnvironment(store.getString(runtimeSection, L"Main Jar")), executable);
    if (settings.mainJar.empty() && readSwitch(store, embeddedJarSwitch)) settings.mainJar = executable;
    // Before anything can show a window, a message for a missing main class
    // included.
    settings.applicationId = store.getString(applicationSection, L"Application ID");

    const std::wstring mainClass = store.getString(runtimeSection, L"Main Class");
    if (mainClass.empty() && settings.mainJar.empty()) return false;
    if (const std::optional<MainModule> module = mainModuleOf(mainClass)) {
        settings.mainModule = module->module;
        settings.mainClass = replacedAll(module->mainClass, L'.', L'/');
    } else {
        settings.mainClass = replacedAll(mainClass, L'.', L'/');
    }

    settings.failureCheck = readSwitch(store, failureCheckSwitch);
    settings.overrideWorkingDir = readSwitch(store, overrideWorkingDirSwitch);
    settings.systemPath = store.getString(runtimeSection, L"System Path");
    settings.libraryPath = store.getString(runtimeSection, L"Library Path");
    settings.pairProduct = besideExecutable(store.getString(applicationSection, L"Pair Product"), executable);
    settings.waitForPair = readSwitch(store, pairReturnCodeSwitch);
    settings.restartExitCode = parseInt32(store.getString(applicationSection, L"Restart Exit Code"));
    return true;
}

}  // namespace zelt
