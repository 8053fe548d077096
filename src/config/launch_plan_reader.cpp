#include "config/launch_plan_reader.h"

#include "base/plain/path.h"
#include "base/plain/text.h"
#include "config/layered_settings.h"
#include "config/per_user_folders.h"
#include "config/plain/main_module.h"
#include "config/plain/service_settings.h"
#include "config/plain/settings_schema.h"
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

// What the per-user settings file gives; read once, for both its keys.
struct PerUserSettings {
    std::optional<std::wstring> jrePath;
    UserVmParameters vmParameters;
};

PerUserSettings readPerUserFile(PerUserFiles& files) {
    PerUserSettings read;
    const std::wstring& path = files.own.file;
    if (!files.used || path.empty() || !entryExists(path)) return read;
    const SettingsFile file(path);
    // Only a file that holds the key decides, so that one that holds only VM
    // parameters leaves the settings file's "JRE Path" in force. The
    // runtime-not-found dialog always writes the key.
    read.jrePath = file.findString(perUserSection(jrePathKey), jrePathKey.key);
    files.holdsJrePath = read.jrePath.has_value();
    read.vmParameters = {path, file.getString(perUserSection(vmParametersKey), vmParametersKey.key)};
    return read;
}

PerUserFiles perUserFiles(const LayeredSettings& store, const std::wstring& executable, bool used) {
    PerUserFiles files;
    files.used = used;
    files.own = perUserSettingsPath(store.read(productNameKey), store.read(productCodeKey), executable);
    return files;
}

RuntimeSettings readRuntimeSettings(const LayeredSettings& store, const std::optional<std::wstring>& perUserJrePath,
                                    const std::wstring& executable) {
    RuntimeSettings runtime;
    runtime.versionRange.minimum = minimumFromSetting(store.read(minimumVersionKey));
    runtime.versionRange.maximum = maximumFromSetting(store.read(maximumVersionKey));
    runtime.versionRange.preferred = splitPreferredVersions(store.read(preferredVersionsKey));
    runtime.jrePath = besideExecutable(perUserJrePath ? *perUserJrePath : store.read(jrePathKey), executable);
    runtime.jvmType = jvmTypeFromSetting(store.read(jvmTypeKey));
    applyJvmSource(store.read(jvmSourceKey), runtime.sources);
    applyVmProvider(store.read(vmProviderKey), runtime.vendors);
    runtime.classicRegistrySearch = store.readSwitch(registrySearchSwitch);
    return runtime;
}

MainClass readMainClass(const LayeredSettings& store) {
    const std::wstring text = store.read(mainClassKey);
    if (const std::optional<MainModule> module = mainModuleOf(text)) {
        return {programClassName(module->mainClass), module->module, {}};
    }
    return {programClassName(text), {}, {}};
}

VmSettings readVmSettings(const LayeredSettings& store, UserVmParameters userParameters,
                          const std::wstring& executable) {
    VmSettings vm;
    vm.classPath = store.read(classPathKey);
    vm.embeddedJar = store.readSwitch(embeddedJarSwitch);
    vm.parameters = store.read(vmParametersKey);
    vm.userParameters = std::move(userParameters);
    vm.libraryPath = store.read(libraryPathKey);
    vm.systemPath = store.read(systemPathKey);
    vm.outputFiles = {store.read(outputFileKey), store.readSwitch(outputAppendSwitch), store.read(errorFileKey),
                      store.readSwitch(errorAppendSwitch)};
    vm.extraArguments = store.read(cmdKey);
    vm.classDataSharingOff = store.readSwitch(classDataSharingOffSwitch);
    vm.classDataFolders = composeClassDataFolders(localApplicationData(), store.read(productNameKey),
                                                  store.read(productCodeKey), executable);
    return vm;
}

SplashSettings readSplashSettings(const LayeredSettings& store) {
    SplashSettings splash;
    splash.image = store.read(splashScreenKey);
    splash.shadowText = store.read(splashShadowSwitch);
    splash.prefersNativeText = store.read(nativeSplashSwitch);
    splash.shadow = isSwitchOn(splashShadowSwitch, splash.shadowText);
    splash.prefersNative = isSwitchOn(nativeSplashSwitch, splash.prefersNativeText);
    return splash;
}

}  // namespace

LaunchPlan readLaunchPlan(const LayeredSettings& store, const std::wstring& executable, bool elevatedStart) {
    LaunchPlan plan;
    plan.executable = executable;
    plan.settingsFile = store.file().path();
    plan.isService = store.readSwitch(applicationTypeSwitch);
    plan.perUser = perUserFiles(store, executable, !plan.isService && !elevatedStart);
    PerUserSettings perUser = readPerUserFile(plan.perUser);
    plan.runtime = readRuntimeSettings(store, perUser.jrePath, executable);
    plan.mainJar = besideExecutable(expandedEnvironment(store.read(mainJarKey)), executable);
    if (plan.mainJar.empty() && store.readSwitch(embeddedJarSwitch)) plan.mainJar = executable;
    plan.mainClass = readMainClass(store);
    plan.vm = readVmSettings(store, std::move(perUser.vmParameters), executable);
    plan.splash = readSplashSettings(store);
    plan.singleInstance = !plan.isService && store.readSwitch(singleInstanceSwitch);
    plan.failureCheck = store.readSwitch(failureCheckSwitch);
    plan.overrideWorkingDir = store.readSwitch(overrideWorkingDirSwitch);
    plan.pairProduct = besideExecutable(store.read(pairProductKey), executable);
    if (!plan.pairProduct.empty()) plan.perUser.pair = perUserFileBeside(plan.perUser.own, plan.pairProduct);
    plan.waitForPair = store.readSwitch(pairReturnCodeSwitch);
    if (!plan.isService) plan.restartExitCode = parseInt32(store.read(restartExitCodeKey));
    plan.applicationId = store.read(applicationIdKey);
    plan.service = readServiceSettings([&](const SettingKey& key) { return store.read(key); }, executable);
    return plan;
}

}  // namespace zelt
