#include "base/path.h"
#include "config/builtin_settings_text.h"
#include "config/layered_settings.h"
#include "config/per_user_settings_path.h"
#include "config/setting_sections.h"
#include "config/switch_keys.h"
#include "core/launcher_app.h"
#include "resource_ids.h"
#include "win/directory_search.h"
#include "win/string_table.h"

namespace zelt {
namespace {

}  // namespace

bool LauncherApp::loadSettings() {
    const auto timer = report_.phase(L"reading the settings");
    std::wstring path;
    if (!settingsFilePath(path)) return false;

    const LayeredSettings& layered = settingsStore_.emplace(path, builtInSettingsText());
    // The product's identity never comes from the built-in layer.
    settings_.productCode = layered.file().getString(productSection, L"Product Code");
    settings_.productName = layered.file().getString(productSection, L"Product Name");
    settings_.versionRange.minimum = minimumFromSetting(layered.getString(runtimeSection, L"Minimum Version"));
    settings_.versionRange.maximum = maximumFromSetting(layered.getString(runtimeSection, L"Maximum Version"));
    settings_.isService = readSwitch(layered, applicationTypeSwitch);
    settings_.versionRange.preferred = splitPreferredVersions(layered.getString(runtimeSection, L"Preferred versions"));
    settings_.jrePath = readJrePath(layered);
    settings_.jvmType = jvmTypeFromSetting(layered.getString(runtimeSection, L"JVM Type"));
    applyJvmSource(layered.getString(runtimeSection, L"JVM Source"), settings_.sources);
    applyVmProvider(layered.getString(runtimeSection, L"VM Provider"), settings_.vendors);
    settings_.classicRegistrySearch = readSwitch(layered, registrySearchSwitch);

    const std::wstring mainClass = layered.getString(runtimeSection, L"Main Class");
    if (mainClass.empty()) {
        // The search never runs: the report tells at least which files were
        // read, and what became of them.
        report_.note([&] { return reportHeading(); });
        writeReport();
        showError(loadStringTableText(IDS_NO_MAIN_CLASS));
        return false;
    }
    settings_.mainClass = replacedAll(mainClass, L'.', L'/');

    settings_.failureCheck = readSwitch(layered, failureCheckSwitch);
    settings_.overrideWorkingDir = readSwitch(layered, overrideWorkingDirSwitch);
    settings_.systemPath = layered.getString(runtimeSection, L"System Path");
    settings_.libraryPath = layered.getString(runtimeSection, L"Library Path");
    settings_.pairProduct = besideExecutable(layered.getString(applicationSection, L"Pair Product"));
    settings_.waitForPair = readSwitch(layered, pairReturnCodeSwitch);
    return true;
}

std::wstring LauncherApp::readJrePath(const LayeredSettings& layered) {
    std::wstring jrePath;
    // The user can write the per-user file: an elevated start never reads it.
    const std::wstring perUser =
        settings_.isService || elevatedStart_ ? std::wstring() : ownPerUserSettingsPath(false);
    // A per-user file that exists wins, even when it lacks the key: it is
    // where the user's own pick of a runtime is remembered.
    if (!perUser.empty() && entryExists(perUser)) {
        jrePath = SettingsFile(perUser).getString(runtimeSection, L"JRE Path");
    } else {
        jrePath = layered.getString(runtimeSection, L"JRE Path");
    }
    return besideExecutable(jrePath);
}

// A relative path names something beside the executable, never something in
// whatever folder the process happened to be started from.
std::wstring LauncherApp::besideExecutable(const std::wstring& path) {
    if (path.empty() || isAbsolutePath(path)) return path;
    std::wstring executable;
    if (!executablePath(executable)) return path;
    return cutAtLastBackslash(executable) + L"\\" + path;
}

std::wstring LauncherApp::ownPerUserSettingsPath(bool createFolders) {
    std::wstring executable;
    if (!executablePath(executable)) return {};
    return perUserSettingsPath(settings_.productName, settings_.productCode, executable, createFolders);
}

std::wstring LauncherApp::pairPerUserSettingsPath() {
    if (settings_.pairProduct.empty()) return {};
    return perUserSettingsPath(settings_.productName, settings_.productCode, settings_.pairProduct, true);
}

}  // namespace zelt
