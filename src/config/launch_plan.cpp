#include "config/launcher_settings.h"

#include "base/path.h"
#include "base/text.h"
#include "config/layered_settings.h"
#include "config/main_module.h"
#include "config/per_user_folders.h"
#include "config/settings_schema.h"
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

// Read once, for both its keys.
void readPerUserSettings(const LayeredSettings& store, const std::wstring& executable, bool elevatedStart,
                         LauncherSettings& settings) {
    std::optional<std::wstring> jrePath;
    settings.perUser.used = !settings.isService && !elevatedStart;
    settings.perUser.own = perUserSettingsPath(settings.productName, settings.productCode, executable);
    const std::wstring& perUser = settings.perUser.own.file;
    if (settings.perUser.used && !perUser.empty() && entryExists(perUser)) {
        const SettingsFile file(perUser);
        // Only a file that holds the key decides, so that one that holds
        // only VM parameters leaves the settings file's "JRE Path" in force.
        // The runtime-not-found dialog always writes the key.
        jrePath = file.findString(jrePathKey.section, jrePathKey.key);
        settings.perUser.holdsJrePath = jrePath.has_value();
        settings.userVmParameters = {perUser, file.getString(plusTwin(vmParametersKey.section), vmParametersKey.key)};
    }
    if (!jrePath) jrePath = store.read(jrePathKey);
    settings.jrePath = besideExecutable(*jrePath, executable);
}

}  // namespace

bool readLauncherSettings(const LayeredSettings& store, const std::wstring& executable, bool elevatedStart,
                          LauncherSettings& settings) {
    // The product's identity never comes from the built-in layer.
    settings.productCode = store.read(productCodeKey);
    settings.productName = store.read(productNameKey);
    settings.versionRange.minimum = minimumFromSetting(store.read(minimumVersionKey));
    settings.versionRange.maximum = maximumFromSetting(store.read(maximumVersionKey));
    settings.isService = store.readSwitch(applicationTypeSwitch);
    settings.versionRange.preferred = splitPreferredVersions(store.read(preferredVersionsKey));
    readPerUserSettings(store, executable, elevatedStart, settings);
    settings.jvmType = jvmTypeFromSetting(store.read(jvmTypeKey));
    applyJvmSource(store.read(jvmSourceKey), settings.sources);
    applyVmProvider(store.read(vmProviderKey), settings.vendors);
    settings.classicRegistrySearch = store.readSwitch(registrySearchSwitch);

    settings.mainJar = besideExecutable(expandedEnvironment(store.read(mainJarKey)), executable);
    if (settings.mainJar.empty() && store.readSwitch(embeddedJarSwitch)) settings.mainJar = executable;
    // Before anything can show a window, a message for a missing main class
    // included.
    settings.applicationId = store.read(applicationIdKey);

    const std::wstring mainClass = store.read(mainClassKey);
    if (mainClass.empty() && settings.mainJar.empty()) return false;
    if (const std::optional<MainModule> module = mainModuleOf(mainClass)) {
        settings.mainModule = module->module;
        settings.mainClass = replacedAll(module->mainClass, L'.', L'/');
    } else {
        settings.mainClass = replacedAll(mainClass, L'.', L'/');
    }

    settings.failureCheck = store.readSwitch(failureCheckSwitch);
    settings.overrideWorkingDir = store.readSwitch(overrideWorkingDirSwitch);
    settings.systemPath = store.read(systemPathKey);
    settings.libraryPath = store.read(libraryPathKey);
    settings.pairProduct = besideExecutable(store.read(pairProductKey), executable);
    if (!settings.pairProduct.empty()) settings.perUser.pair = perUserFileBeside(settings.perUser.own, settings.pairProduct);
    settings.waitForPair = store.readSwitch(pairReturnCodeSwitch);
    settings.restartExitCode = parseInt32(store.read(restartExitCodeKey));
    return true;
}

}  // namespace zelt
