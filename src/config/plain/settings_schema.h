#pragma once
// Every section and key of the settings, each once: what its value is,
// where the launcher reads it and, for a switch or a version bound, the one
// word it compares against. The launcher's reader, the writer that
// remembers a picked runtime, the start-up report and the settings check of
// packing all name their keys from here, so that a key no reader knows (a
// likely typo) can be named before the application ships. A new key is
// added here and to settingKeys.
#include <array>
#include <string>
#include <string_view>

namespace zelt {

inline constexpr std::wstring_view productSection = L"Product Information";
inline constexpr std::wstring_view runtimeSection = L"Java Runtime Environment";
inline constexpr std::wstring_view applicationSection = L"Application";
inline constexpr std::wstring_view classPathSection = L"Class Path";
inline constexpr std::wstring_view displaySection = L"Display";
inline constexpr std::wstring_view serviceSection = L"Service";

inline constexpr std::array<std::wstring_view, 6> settingSections{
    productSection, runtimeSection, applicationSection, classPathSection, displaySection, serviceSection,
};

// The section's "+" twin: the settings file's values there extend the
// built-in ones, and the per-user file's follow the settings file's.
std::wstring plusTwin(std::wstring_view section);

// The section a name stands for: the name itself, or the section whose "+"
// twin it is.
std::wstring_view withoutPlus(std::wstring_view section);

// What a key's value is.
enum class SettingKind {
    Text,          // used as written: a name, a path, options
    List,          // entries separated by ";"
    Switch,        // on when it is the key's word
    VersionBound,  // a version, or the key's word for none
    Choice,        // one of a few words; anything else is the default
    Number,        // a whole decimal number
};

// Where the launcher reads a key.
enum class SettingPlace {
    // The settings file over the built-in settings: a non-empty value in the
    // file wins, otherwise the built-in one extended by the file's "+" twin.
    Layered,
    // The settings file beside the executable alone, as written.
    File,
};

// What the per-user settings file of an ordinary start does to a key.
enum class PerUserRole {
    None,
    Replaces,  // when it holds the key, its value is the one used
    Follows,   // its value in the "+" twin follows the settings file's
};

// The one word a switch or a version bound compares against.
struct KeyWord {
    std::wstring_view word;
    bool anyCase = false;  // otherwise letter for letter
};

inline constexpr KeyWord exactlyYes{L"yes"};
inline constexpr KeyWord yesInAnyCase{L"yes", true};
// Either version bound: no bound at all.
inline constexpr KeyWord anyVersion{L"any"};

struct SettingKey {
    std::wstring_view section;
    std::wstring_view key;
    SettingKind kind = SettingKind::Text;
    SettingPlace place = SettingPlace::Layered;
    KeyWord word{};  // switches and version bounds
    PerUserRole perUser = PerUserRole::None;
};

// "Product Information": the per-user settings file's folders. Never from the
// built-in layer.
inline constexpr SettingKey productCodeKey{productSection, L"Product Code", SettingKind::Text, SettingPlace::File};
inline constexpr SettingKey productNameKey{productSection, L"Product Name", SettingKind::Text, SettingPlace::File};

// "Java Runtime Environment": the runtime, and how the VM starts.
inline constexpr SettingKey minimumVersionKey{.section = runtimeSection, .key = L"Minimum Version",
                                              .kind = SettingKind::VersionBound, .word = anyVersion};
inline constexpr SettingKey maximumVersionKey{.section = runtimeSection, .key = L"Maximum Version",
                                              .kind = SettingKind::VersionBound, .word = anyVersion};
inline constexpr SettingKey preferredVersionsKey{runtimeSection, L"Preferred versions", SettingKind::List};
inline constexpr SettingKey jrePathKey{.section = runtimeSection, .key = L"JRE Path", .perUser = PerUserRole::Replaces};
inline constexpr SettingKey jvmTypeKey{runtimeSection, L"JVM Type", SettingKind::Choice};
inline constexpr SettingKey jvmSourceKey{runtimeSection, L"JVM Source", SettingKind::Choice};
inline constexpr SettingKey vmProviderKey{runtimeSection, L"VM Provider", SettingKind::Choice};
// Only the seven classic registry keys, for an application that must not see
// the runtimes that newer installers register elsewhere.
inline constexpr SettingKey registrySearchSwitch{.section = runtimeSection, .key = L"Registry Search",
                                                 .kind = SettingKind::Switch, .word = {L"classic"}};
inline constexpr SettingKey mainClassKey{runtimeSection, L"Main Class"};
inline constexpr SettingKey mainJarKey{runtimeSection, L"Main Jar"};
inline constexpr SettingKey systemPathKey{runtimeSection, L"System Path", SettingKind::List};
inline constexpr SettingKey libraryPathKey{runtimeSection, L"Library Path", SettingKind::List};
inline constexpr SettingKey vmParametersKey{.section = runtimeSection, .key = L"Virtual Machine Parameters",
                                            .perUser = PerUserRole::Follows};
// On unless it is "no": the VM maps the application's classes from an
// archive that the launcher keeps per user.
inline constexpr SettingKey classDataSharingOffSwitch{.section = runtimeSection, .key = L"Class Data Sharing",
                                                      .kind = SettingKind::Switch, .word = {L"no", true}};

// "Application": the launcher's behaviour around the program.
inline constexpr SettingKey applicationTypeSwitch{.section = applicationSection, .key = L"Application Type",
                                                  .kind = SettingKind::Switch, .word = {L"service"}};
inline constexpr SettingKey failureCheckSwitch{.section = applicationSection, .key = L"Failure Check",
                                               .kind = SettingKind::Switch, .word = yesInAnyCase};
inline constexpr SettingKey overrideWorkingDirSwitch{.section = applicationSection, .key = L"Override WorkingDir",
                                                     .kind = SettingKind::Switch, .word = yesInAnyCase};
inline constexpr SettingKey pairProductKey{applicationSection, L"Pair Product"};
inline constexpr SettingKey pairReturnCodeSwitch{.section = applicationSection, .key = L"Pair Return Code",
                                                 .kind = SettingKind::Switch, .word = yesInAnyCase};
inline constexpr SettingKey singleInstanceSwitch{.section = applicationSection, .key = L"Single Instance",
                                                 .kind = SettingKind::Switch, .word = exactlyYes};
inline constexpr SettingKey embeddedJarSwitch{.section = applicationSection, .key = L"Embedded Jar",
                                              .kind = SettingKind::Switch, .word = yesInAnyCase};
inline constexpr SettingKey outputFileKey{applicationSection, L"Output File"};
inline constexpr SettingKey outputAppendSwitch{.section = applicationSection, .key = L"Output Append",
                                               .kind = SettingKind::Switch, .word = exactlyYes};
inline constexpr SettingKey errorFileKey{applicationSection, L"Error File"};
inline constexpr SettingKey errorAppendSwitch{.section = applicationSection, .key = L"Error Append",
                                              .kind = SettingKind::Switch, .word = exactlyYes};
inline constexpr SettingKey cmdKey{applicationSection, L"Cmd"};
inline constexpr SettingKey applicationIdKey{applicationSection, L"Application ID"};
inline constexpr SettingKey restartExitCodeKey{applicationSection, L"Restart Exit Code", SettingKind::Number};

// "Class Path".
inline constexpr SettingKey classPathKey{classPathSection, L"Class Path", SettingKind::List};

// "Display": the splash. Never from the built-in layer.
inline constexpr SettingKey splashScreenKey{displaySection, L"Splash Screen", SettingKind::Text, SettingPlace::File};
inline constexpr SettingKey splashShadowSwitch{.section = displaySection, .key = L"Splash Screen Shadow",
                                               .kind = SettingKind::Switch, .place = SettingPlace::File,
                                               .word = {L"true"}};
inline constexpr SettingKey nativeSplashSwitch{.section = displaySection, .key = L"Preffer Native Splash Screen",
                                               .kind = SettingKind::Switch, .place = SettingPlace::File,
                                               .word = yesInAnyCase};

// "Service": how --install-service registers the service, and how a stop
// ends it. Only for "Application Type" service.
inline constexpr SettingKey serviceNameKey{serviceSection, L"Service Name"};
inline constexpr SettingKey displayNameKey{serviceSection, L"Display Name"};
inline constexpr SettingKey descriptionKey{serviceSection, L"Description"};
inline constexpr SettingKey startTypeKey{serviceSection, L"Start Type", SettingKind::Choice};
inline constexpr SettingKey accountKey{serviceSection, L"Account"};
inline constexpr SettingKey stopTimeoutKey{serviceSection, L"Stop Timeout", SettingKind::Number};
inline constexpr SettingKey restartDelayKey{serviceSection, L"Restart Delay", SettingKind::Number};
inline constexpr SettingKey preshutdownTimeoutKey{serviceSection, L"Preshutdown Timeout", SettingKind::Number};
inline constexpr SettingKey stopClassKey{serviceSection, L"Stop Class"};
inline constexpr SettingKey stopMethodKey{serviceSection, L"Stop Method"};

inline constexpr std::array<SettingKey, 44> settingKeys{
    productCodeKey,      productNameKey,

    minimumVersionKey,   maximumVersionKey,     preferredVersionsKey, jrePathKey,
    jvmTypeKey,          jvmSourceKey,          vmProviderKey,        registrySearchSwitch,
    mainClassKey,        mainJarKey,            systemPathKey,        libraryPathKey,
    vmParametersKey,     classDataSharingOffSwitch,

    applicationTypeSwitch, failureCheckSwitch,  overrideWorkingDirSwitch, pairProductKey,
    pairReturnCodeSwitch,  singleInstanceSwitch, embeddedJarSwitch,       outputFileKey,
    outputAppendSwitch,    errorFileKey,         errorAppendSwitch,       cmdKey,
    applicationIdKey,      restartExitCodeKey,

    classPathKey,

    splashScreenKey,     splashShadowSwitch,    nativeSplashSwitch,

    serviceNameKey,      displayNameKey,        descriptionKey,       startTypeKey,
    accountKey,          stopTimeoutKey,        restartDelayKey,      preshutdownTimeoutKey,
    stopClassKey,        stopMethodKey,
};

// Whether the text is the key's word, by the key's rule.
bool isKeyWord(const SettingKey& key, std::wstring_view text);

// A switch's text turns it on.
inline bool isSwitchOn(const SettingKey& key, std::wstring_view text) { return isKeyWord(key, text); }

// A version bound's text names no bound.
inline bool namesNoBound(const SettingKey& bound, std::wstring_view text) { return isKeyWord(bound, text); }

// The section of the per-user settings file that holds the key: the key's
// own, or its "+" twin for a value that follows the settings file's.
std::wstring perUserSection(const SettingKey& key);

}  // namespace zelt
