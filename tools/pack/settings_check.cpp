#include "settings_check.h"

#include <optional>

#include "base/class_file.h"
#include "base/jar_manifest.h"
#include "base/text.h"
#include "base/unicode.h"
#include "base/zip_archive.h"
#include "config/builtin_settings.h"
#include "config/java_version.h"
#include "config/main_module.h"
#include "config/profile_text.h"
#include "config/setting_keys.h"
#include "jar_settings.h"

namespace zelt::pack {
namespace {

// The profile API ignores case in the file beside the exe; the built-in
// settings are matched letter for letter.
bool sameNameInFile(std::wstring_view a, std::wstring_view b) { return equalsIgnoringCase(a, b); }
bool sameNameBuiltIn(std::wstring_view a, std::wstring_view b) { return a == b; }

struct Layer {
    std::string fileName;
    ProfileText text;
    NameComparison sameName;
};

// A value as the launcher will see it, and where it stands.
struct Located {
    std::wstring value;
    std::string fileName;
    std::size_t line = 0;
};

std::string quoted(std::wstring_view text) {
    // Appended rather than "\"" + ...: GCC 12 warns (-Wrestrict) about the
    // insert at the front of a temporary.
    std::string text8(1, '"');
    text8 += toUtf8(text);
    text8 += '"';
    return text8;
}
std::string quoted(std::wstring_view key, std::wstring_view value) {
    return quoted(std::wstring(key) + L"=" + std::wstring(value));
}

bool isKnownSection(std::wstring_view name, NameComparison sameName) {
    // Each section has a "+" twin that extends its values.
    if (name.ends_with(L'+')) name.remove_suffix(1);
    for (const std::wstring_view section : settingSections) {
        if (sameName(section, name)) return true;
    }
    return false;
}

bool isKnownKey(std::wstring_view section, std::wstring_view key, NameComparison sameName) {
    if (section.ends_with(L'+')) section.remove_suffix(1);
    for (const SettingKey& known : textSettingKeys) {
        if (sameName(known.section, section) && sameName(known.key, key)) return true;
    }
    for (const SwitchKey& known : switchKeys) {
        if (sameName(known.section, section) && sameName(known.key, key)) return true;
    }
    return false;
}

// The one word that turns a switch on.
std::wstring_view onWord(SwitchRule rule) {
    switch (rule) {
    case SwitchRule::ExactlyYes: return L"yes";
    case SwitchRule::YesInAnyCase: return L"yes";
    case SwitchRule::ExactlyTrue: return L"true";
    case SwitchRule::ExactlyService: return L"service";
    case SwitchRule::ExactlyAny: return L"any";
    case SwitchRule::ExactlyClassic: return L"classic";
    }
    return L"yes";
}

// A value that was plainly meant to turn the switch on; "no", "off" and the
// like are the switch left off on purpose.
bool meantOn(const SwitchKey& key, std::wstring_view value) {
    static constexpr std::wstring_view onWords[] = {L"yes", L"true", L"on", L"1", L"enabled"};
    if (equalsIgnoringCase(value, onWord(key.rule))) return true;
    if (key.rule == SwitchRule::ExactlyService || key.rule == SwitchRule::ExactlyClassic) return false;
    for (const std::wstring_view word : onWords) {
        if (equalsIgnoringCase(value, word)) return true;
    }
    return false;
}

// The feature release a version bound names: 8 for "1.8", 11 for "11.0.2".
int featureRelease(const JavaVersion& version) {
    return version.parts[0] == 1 ? version.parts[1] : version.parts[0];
}

// "com.example.Main" as the jar entry that holds it; "" for a module's own
// main class, which the jar's descriptor names.
std::string classEntryName(std::wstring_view mainClass) {
    std::wstring name(mainClass);
    if (const std::optional<MainModule> module = mainModuleOf(mainClass)) name = module->mainClass;
    if (name.empty()) return {};
    return toUtf8(replacedAll(name, L'.', L'/')) + ".class";
}

class Checker {
public:
    explicit Checker(const SettingsCheckInput& input);
    std::vector<SettingsFinding> run();

private:
    void add(const std::string& file, std::size_t line, std::string text) {
        findings_.push_back(SettingsFinding{file, line, input_.strict, std::move(text)});
    }
    void add(const Located& where, std::string text) { add(where.fileName, where.line, std::move(text)); }
    // The file that a finding about the settings as a whole names: the one
    // a developer edits, beside the exe when there is one.
    const std::string& mainFileName() const { return layers_.back().fileName; }
    Located effective(std::wstring_view section, std::wstring_view key) const;
    bool jarIsRun() const;

    void checkNames(const Layer& layer);
    void checkSwitches(const Layer& layer);
    void checkVersionTexts(const Layer& layer);
    void checkVersionRange();
    void checkMainClass();
    void checkJar();
    void checkClassVersions();

    const SettingsCheckInput& input_;
    std::vector<Layer> layers_;  // the built-in layer first
    ByteView jarBytes_;
    std::optional<ZipArchive> archive_;
    std::vector<SettingsFinding> findings_;
};

Checker::Checker(const SettingsCheckInput& input) : input_(input), jarBytes_(input.jar) {
    if (!input.builtIn.fileName.empty()) {
        layers_.push_back(
            Layer{input.builtIn.fileName, ProfileText(decodeSettingsText(input.builtIn.bytes), sameNameBuiltIn), sameNameBuiltIn});
    }
    if (!input.file.fileName.empty()) {
        layers_.push_back(
            Layer{input.file.fileName, ProfileText(decodeSettingsText(input.file.bytes), sameNameInFile), sameNameInFile});
    }
    if (!input.jar.empty()) {
        ZipProblem problem = ZipProblem::None;
        archive_ = ZipArchive::open(jarBytes_, problem);
    }
}

Located Checker::effective(std::wstring_view section, std::wstring_view key) const {
    Located found{{}, mainFileName(), 0};
    // A non-empty value in the file beside the exe wins over the built-in one.
    for (const Layer& layer : layers_) {
        const std::optional<std::wstring> value = layer.text.findString(section, key);
        if (!value) continue;
        if (value->empty() && !found.value.empty()) continue;
        found = Located{*value, layer.fileName, layer.text.lineOf(section, key)};
    }
    return found;
}

// Whether the launcher puts the exe, and so its jar, on the class path:
// packing turns "Embedded Jar" on for a jar unless the built-in settings name
// it, and a non-empty value in the file beside the exe wins over both.
bool Checker::jarIsRun() const {
    const std::wstring value = effective(embeddedJarSwitch.section, embeddedJarSwitch.key).value;
    if (value.empty()) return !input_.jar.empty() && !namesEmbeddedJar(input_.builtIn.bytes);
    return isSwitchOn(embeddedJarSwitch, value);
}

void Checker::checkNames(const Layer& layer) {
    bool knownSection = false;
    for (const ProfileText::Line& line : layer.text.lines()) {
        if (line.key.empty()) {
            knownSection = isKnownSection(line.section, layer.sameName);
            if (!knownSection) {
                add(layer.fileName, line.number,
                    "unknown section " + quoted(L"[" + line.section + L"]") + ": the launcher never reads it (a typo?)");
            }
        } else if (knownSection && !isKnownKey(line.section, line.key, layer.sameName)) {
            add(layer.fileName, line.number,
                "unknown key " + quoted(line.key) + " in " + quoted(L"[" + line.section + L"]") +
                    ": the launcher never reads it (a typo?)");
        }
    }
}

void Checker::checkSwitches(const Layer& layer) {
    for (const SwitchKey& key : switchKeys) {
        if (key.rule == SwitchRule::ExactlyAny) continue;  // the version bounds: checkVersionTexts
        const std::optional<std::wstring> value = layer.text.findString(key.section, key.key);
        if (!value || isSwitchOn(key, *value) || !meantOn(key, *value)) continue;
        const std::string rule = key.rule == SwitchRule::YesInAnyCase ? " in any case" : ", in lower case,";
        add(layer.fileName, layer.text.lineOf(key.section, key.key),
            quoted(key.key, *value) + " never turns it on: only " + quoted(onWord(key.rule)) + rule + " does");
    }
}

void Checker::checkVersionTexts(const Layer& layer) {
    for (const SwitchKey* key : {&minimumVersionSwitch, &maximumVersionSwitch}) {
        const std::optional<std::wstring> value = layer.text.findString(key->section, key->key);
        if (!value || value->empty() || isSwitchOn(*key, *value)) continue;
        JavaVersion version;
        if (version.parse(*value, 0)) continue;
        add(layer.fileName, layer.text.lineOf(key->section, key->key),
            quoted(key->key, *value) + " is no version: write \"any\" (in lower case) or a version such as 17");
    }
}

void Checker::checkVersionRange() {
    const Located minimumText = effective(runtimeSection, minimumVersionSwitch.key);
    const Located maximumText = effective(runtimeSection, maximumVersionSwitch.key);
    if (maximumText.value.empty()) {
        add(maximumText,
            "\"Maximum Version\" is missing or empty: it admits no installed runtime: write \"Maximum Version=any\" or a "
            "version");
        return;
    }
    const JavaVersion minimum = minimumFromSetting(minimumText.value);
    const JavaVersion maximum = maximumFromSetting(maximumText.value);
    if (maximum.isUnset() && !isSwitchOn(maximumVersionSwitch, maximumText.value)) return;  // named by checkVersionTexts
    if (compare(minimum, maximum) > 0) {
        add(minimumText, quoted(L"Minimum Version", minimumText.value) + " is above " +
                             quoted(L"Maximum Version", maximumText.value) + ": no runtime is in that range");
    }
}

void Checker::checkMainClass() {
    if (!effective(runtimeSection, L"Main Class").value.empty() || !effective(runtimeSection, L"Main Jar").value.empty()) {
        return;
    }
    if (jarIsRun() && archive_) {
        const JarManifest manifest = readJarManifest(jarBytes_);
        if (manifest.outcome == JarManifestOutcome::Read && manifest.main.value("Main-Class")) return;
        add(mainFileName(), 0, "\"Main Class\" is missing and " + input_.jarName + "'s manifest names no Main-Class: the launcher has no class to start");
        return;
    }
    add(mainFileName(), 0, "\"Main Class\" is missing: the launcher has no class to start");
}

void Checker::checkJar() {
    if (input_.jar.empty()) return;
    if (!archive_) {
        add(input_.jarName, 0, "cannot be read as a jar");
        return;
    }
    if (!jarIsRun()) {
        const Located embedded = effective(embeddedJarSwitch.section, embeddedJarSwitch.key);
        add(embedded, input_.jarName + " is appended to the exe but " + quoted(embeddedJarSwitch.key, embedded.value) +
                          " turns it off: the launcher never uses it");
    }
    const Located mainClass = effective(runtimeSection, L"Main Class");
    const std::string entry = classEntryName(mainClass.value);
    if (!entry.empty() && archive_->find(entry) == nullptr) {
        add(mainClass, quoted(L"Main Class", mainClass.value) + " is not in " + input_.jarName + " (no entry \"" + entry + "\")");
    }
    checkClassVersions();
}

void Checker::checkClassVersions() {
    int newest = 0;
    std::string newestEntry;
    for (const ZipEntry& entry : archive_->entries()) {
        // A multi-release jar's newer classes are read only by newer
        // runtimes, and Java 8 never reads a module-info.class.
        if (!entry.name.ends_with(".class") || entry.name.starts_with("META-INF/") ||
            entry.name == "module-info.class") {
            continue;
        }
        ZipProblem problem = ZipProblem::None;
        const std::optional<std::string> content = archive_->read(entry, problem);
        const std::optional<int> major = content ? classFileMajorVersion(*content) : std::nullopt;
        if (major && *major > newest) {
            newest = *major;
            newestEntry = entry.name;
        }
    }
    if (newest == 0) return;
    const Located minimumText = effective(runtimeSection, minimumVersionSwitch.key);
    const int needed = javaReleaseOfClassFile(newest);
    const int admitted = featureRelease(minimumFromSetting(minimumText.value));
    if (needed <= admitted) return;
    const std::string release = std::to_string(needed);
    // Runtimes up to Java 8 name themselves "1.8": a bound of "8" would keep them out.
    const std::string bound = needed <= 8 ? "1." + release : release;
    const std::string what = newestEntry + " in " + input_.jarName + " needs Java " + release + " (class-file version " +
                             std::to_string(newest) + ")";
    if (minimumText.value.empty() || isSwitchOn(minimumVersionSwitch, minimumText.value)) {
        add(minimumText, what + " but no \"Minimum Version\" keeps older runtimes out: write \"Minimum Version=" + bound +
                             "\" or compile with --release for the oldest runtime you admit");
    } else {
        add(minimumText, what + " but " + quoted(L"Minimum Version", minimumText.value) +
                             " admits older runtimes: compile with --release " + std::to_string(admitted) +
                             " or raise \"Minimum Version\"");
    }
}

std::vector<SettingsFinding> Checker::run() {
    if (layers_.empty()) return {};
    for (const Layer& layer : layers_) {
        checkNames(layer);
        checkSwitches(layer);
        checkVersionTexts(layer);
    }
    checkVersionRange();
    checkMainClass();
    checkJar();
    return std::move(findings_);
}

}  // namespace

std::vector<SettingsFinding> checkSettings(const SettingsCheckInput& input) { return Checker(input).run(); }

}  // namespace zelt::pack
