#include "pack/settings_check.h"

#include <optional>

#include "base/plain/jar_manifest.h"
#include "base/plain/path.h"
#include "base/plain/text.h"
#include "base/plain/unicode.h"
#include "base/plain/zip_archive.h"
#include "common/host_files.h"
#include "config/plain/builtin_settings.h"
#include "config/plain/java_version.h"
#include "config/plain/jvm_type.h"
#include "config/plain/main_module.h"
#include "config/plain/profile_text.h"
#include "config/plain/settings_layers.h"
#include "config/plain/settings_schema.h"
#include "jvm/command/plain/class_path_entries.h"
#include "pack/bundled_runtime.h"
#include "pack/class_file.h"
#include "pack/class_path_files.h"
#include "pack/jar_settings.h"
#include "pack/settings_names.h"

namespace zelt::pack {
namespace {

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
    name = withoutPlus(name);
    for (const std::wstring_view section : settingSections) {
        if (sameName(section, name)) return true;
    }
    return false;
}

bool isKnownKey(std::wstring_view section, std::wstring_view key, NameComparison sameName) {
    section = withoutPlus(section);
    for (const SettingKey& known : settingKeys) {
        if (sameName(known.section, section) && sameName(known.key, key)) return true;
    }
    return false;
}

// A value that was plainly meant to turn the switch on; "no", "off" and the
// like are the switch left off on purpose.
bool meantOn(const SettingKey& key, std::wstring_view value) {
    static constexpr std::wstring_view onWords[] = {L"yes", L"true", L"on", L"1", L"enabled"};
    if (equalsIgnoringCase(value, key.word.word)) return true;
    // A switch of its own word ("service", "classic") is on by that word alone.
    if (key.word.word != L"yes" && key.word.word != L"true") return false;
    for (const std::wstring_view word : onWords) {
        if (equalsIgnoringCase(value, word)) return true;
    }
    return false;
}

// The feature release a version bound names: 8 for "1.8", 11 for "11.0.2".
int featureRelease(const JavaVersion& version) {
    return version.parts[0] == 1 ? version.parts[1] : version.parts[0];
}

// "a.jar, lib\b.jar and 3 more": the places a class was looked for.
std::string placeList(const std::vector<std::string>& names) {
    constexpr std::size_t shown = 4;
    std::string list;
    for (std::size_t i = 0; i < names.size() && i < shown; ++i) list += (i > 0 ? ", " : "") + names[i];
    if (names.size() > shown) list += " and " + std::to_string(names.size() - shown) + " more";
    return list;
}

// "com.example.Main" as the jar entry that holds it; "" for a module's own
// main class, which the jar's descriptor names.
std::string classEntryName(std::wstring_view mainClass) {
    std::wstring name(mainClass);
    if (const std::optional<MainModule> module = mainModuleOf(mainClass)) name = module->mainClass;
    if (name.empty()) return {};
    return toUtf8(replacedAll(name, L'.', L'/')) + ".class";
}

// The class of a jar that needs the newest runtime, by its class-file
// version; 0 when the jar holds none that a Java 8 runtime reads.
struct NewestClass {
    int major = 0;
    std::string entry;
};

NewestClass newestClassOf(const ZipArchive& archive) {
    NewestClass newest;
    for (const ZipEntry& entry : archive.entries()) {
        // A multi-release jar's newer classes are read only by newer
        // runtimes, and Java 8 never reads a module-info.class.
        if (!entry.name.ends_with(".class") || entry.name.starts_with("META-INF/") ||
            entry.name == "module-info.class") {
            continue;
        }
        ZipProblem problem = ZipProblem::None;
        const std::optional<std::string> content = archive.read(entry, problem);
        const std::optional<int> major = content ? classFileMajorVersion(*content) : std::nullopt;
        if (major && *major > newest.major) newest = {*major, entry.name};
    }
    return newest;
}

// The advice that keeps out the runtimes older than Java `needed`, which
// "Minimum Version" (`minimum`, as written) lets in from Java `admitted` on.
// The application's own jar is compiled by its build; a jar on the class
// path may be a library, taken as built.
std::string olderRuntimesAdvice(std::wstring_view minimum, int needed, int admitted, bool ownJar) {
    const std::string release = std::to_string(needed);
    const std::string older = std::to_string(admitted);
    if (minimum.empty() || namesNoBound(minimumVersionKey, minimum)) {
        // Runtimes up to Java 8 name themselves "1.8": a bound of "8" would keep them out.
        const std::string bound = needed <= 8 ? "1." + release : release;
        return "but no \"Minimum Version\" keeps older runtimes out: write \"Minimum Version=" + bound +
               (ownJar ? "\" or compile with --release for the oldest runtime you admit"
                       : "\" or use a build of it for the oldest runtime you admit");
    }
    return "but " + quoted(minimumVersionKey.key, minimum) + " admits older runtimes: " +
           (ownJar ? "compile with --release " + older
                   : "use a build of it for Java " + older + " (javac --release " + older + ")") +
           " or raise \"Minimum Version\"";
}

// Whether the page is on java.com, which offers Java 8 alone.
bool offersJava8Alone(std::string_view url) {
    const std::wstring address = fromUtf8(url);
    for (const std::wstring_view site : {L"https://java.com", L"https://www.java.com", L"http://java.com", L"http://www.java.com"}) {
        const bool onSite = address.size() == site.size() || (address.size() > site.size() && address[site.size()] == L'/');
        if (onSite && equalsIgnoringCase(std::wstring_view(address).substr(0, site.size()), site)) return true;
    }
    return false;
}

// The settings as the launcher will read them: the built-in layer and the
// file beside the exe, and where each value stands.
class SettingsView {
public:
    explicit SettingsView(const SettingsCheckInput& input);
    const std::vector<Layer>& layers() const { return layers_; }
    // The file that a finding about the settings as a whole names: the one
    // a developer edits, beside the exe when there is one.
    const std::string& mainFileName() const { return layers_.back().fileName; }
    Located layered(const SettingKey& key) const;

private:
    std::vector<Layer> layers_;  // the built-in layer first
    bool hasBuiltIn_ = false;
    bool hasFile_ = false;
};

SettingsView::SettingsView(const SettingsCheckInput& input)
    : hasBuiltIn_(!input.builtIn.fileName.empty()), hasFile_(!input.file.fileName.empty()) {
    if (hasBuiltIn_) {
        layers_.push_back(
            Layer{input.builtIn.fileName, ProfileText(decodeSettingsText(input.builtIn.bytes), sameNameBuiltIn), sameNameBuiltIn});
    }
    if (hasFile_) {
        layers_.push_back(
            Layer{input.file.fileName, ProfileText(decodeSettingsText(input.file.bytes), sameNameInFile), sameNameInFile});
    }
}

// A value as the launcher reads it, and where it stands: through the
// layered view, or from the file alone for a key that the launcher reads so.
Located SettingsView::layered(const SettingKey& key) const {
    const bool throughLayers = key.place == SettingPlace::Layered;
    const Layer* builtIn = hasBuiltIn_ && throughLayers ? &layers_.front() : nullptr;
    const Layer* file = hasFile_ ? &layers_.back() : nullptr;
    const std::wstring plus = plusTwin(key.section);
    LayerValues values;
    if (builtIn != nullptr) values.builtIn = builtIn->text.findString(key.section, key.key);
    if (file != nullptr) values.file = file->text.findString(key.section, key.key);
    if (file != nullptr && throughLayers) values.plusTwin = file->text.findString(plus, key.key);
    const LayeredValue found = layeredValue(std::move(values));
    const auto at = [&](const Layer& layer, std::wstring_view section) {
        return Located{found.value, layer.fileName, layer.text.lineOf(section, key.key)};
    };
    switch (found.from) {
    case ValueLayer::BuiltIn: return at(*builtIn, key.section);
    case ValueLayer::File: return at(*file, key.section);
    case ValueLayer::PlusTwin: return at(*file, plus);
    case ValueLayer::None: break;
    }
    return {found.value, mainFileName(), 0};
}

// Where the main class was looked for on the class path: its jar entry ("" for
// none), each place's name, whether every place there will be is known and
// read, whether one holds it.
struct MainClassSearch {
    std::string entry;
    std::vector<std::string> places;
    bool placesKnown = true;
    bool found = false;
};

class Checker {
public:
    explicit Checker(const SettingsCheckInput& input);
    std::vector<SettingsFinding> run();

private:
    void add(const std::string& file, std::size_t line, std::string text) {
        findings_.push_back(SettingsFinding{file, line, input_.strict, std::move(text)});
    }
    void add(const Located& where, std::string text) { add(where.fileName, where.line, std::move(text)); }
    bool jarIsRun() const;

    void checkNames(const Layer& layer);
    void checkSwitches(const Layer& layer);
    void checkVersionTexts(const Layer& layer);
    void checkVersionRange();
    void checkDownloadPage();
    void checkMainClass();
    void checkJar();
    void checkClassPath();
    void checkMainClassFound();
    void checkClassVersions(const ZipArchive& archive, const std::string& jarName, bool ownJar);
    void checkBundledRuntime();

    const SettingsCheckInput& input_;
    const SettingsView settings_;
    ByteView jarBytes_;
    std::optional<ZipArchive> archive_;
    MainClassSearch search_;
    std::vector<SettingsFinding> findings_;
};

Checker::Checker(const SettingsCheckInput& input) : input_(input), settings_(input), jarBytes_(input.jar) {
    if (!input.jar.empty()) {
        ZipProblem problem = ZipProblem::None;
        archive_ = ZipArchive::open(jarBytes_, problem);
    }
}

// Whether the launcher puts the exe, and so its jar, on the class path:
// packing turns "Embedded Jar" on for a jar unless the built-in settings name
// it, and a non-empty value in the file beside the exe wins over both.
bool Checker::jarIsRun() const {
    const std::wstring value = settings_.layered(embeddedJarSwitch).value;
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
    for (const SettingKey& key : settingKeys) {
        if (key.kind != SettingKind::Switch) continue;
        const std::optional<std::wstring> value = layer.text.findString(key.section, key.key);
        if (!value || isSwitchOn(key, *value) || !meantOn(key, *value)) continue;
        const std::string rule = key.word.anyCase ? " in any case" : ", in lower case,";
        add(layer.fileName, layer.text.lineOf(key.section, key.key),
            quoted(key.key, *value) + " never turns it on: only " + quoted(key.word.word) + rule + " does");
    }
}

void Checker::checkVersionTexts(const Layer& layer) {
    for (const SettingKey& key : settingKeys) {
        if (key.kind != SettingKind::VersionBound) continue;
        const std::optional<std::wstring> value = layer.text.findString(key.section, key.key);
        if (!value || value->empty() || namesNoBound(key, *value)) continue;
        JavaVersion version;
        if (version.parse(*value, 0)) continue;
        add(layer.fileName, layer.text.lineOf(key.section, key.key),
            quoted(key.key, *value) + " is no version: write " + quoted(key.word.word) +
                " (in lower case) or a version such as 17");
    }
}

void Checker::checkVersionRange() {
    const Located minimumText = settings_.layered(minimumVersionKey);
    const Located maximumText = settings_.layered(maximumVersionKey);
    if (maximumText.value.empty()) {
        add(maximumText,
            "\"Maximum Version\" is missing or empty: it admits no installed runtime: write \"Maximum Version=any\" or a "
            "version");
        return;
    }
    const JavaVersion minimum = minimumFromSetting(minimumText.value);
    const JavaVersion maximum = maximumFromSetting(maximumText.value);
    if (maximum.isUnset() && !namesNoBound(maximumVersionKey, maximumText.value)) return;  // named by checkVersionTexts
    if (compare(minimum, maximum) > 0) {
        add(minimumText, quoted(minimumVersionKey.key, minimumText.value) + " is above " +
                             quoted(maximumVersionKey.key, maximumText.value) + ": no runtime is in that range");
    }
}

// The dialog of a launcher that finds no runtime links to a page where the
// user gets one: a page that offers only Java 8 cannot serve a newer minimum.
// A bundled runtime was checked against the range above: the dialog shows
// only once the install is damaged, and then a reinstall mends it, not a
// download.
void Checker::checkDownloadPage() {
    if (!input_.runtime.folder.empty()) return;
    const Located minimumText = settings_.layered(minimumVersionKey);
    const int minimum = featureRelease(minimumFromSetting(minimumText.value));
    const std::string url = input_.downloadUrl.empty() ? std::string(launcherDownloadUrl()) : input_.downloadUrl;
    if (minimum < 9 || !offersJava8Alone(url)) return;
    add(minimumText, quoted(minimumVersionKey.key, minimumText.value) + " asks for Java " + std::to_string(minimum) +
                         " or later, but the \"JRE Not Found\" dialog links to " + url +
                         ", which offers Java 8: set the download address (DOWNLOAD_URL, zelt-pack --download-url) to "
                         "a page that offers Java " + std::to_string(minimum) +
                         ", such as https://adoptium.net/ or your application's own");
}

void Checker::checkMainClass() {
    if (!settings_.layered(mainClassKey).value.empty() || !settings_.layered(mainJarKey).value.empty()) {
        return;
    }
    if (jarIsRun() && archive_) {
        const JarManifest manifest = readJarManifest(jarBytes_);
        if (manifest.outcome == JarManifestOutcome::Read && manifest.main.value("Main-Class")) return;
        add(settings_.mainFileName(), 0, "\"Main Class\" is missing and " + input_.jarName + "'s manifest names no Main-Class: the launcher has no class to start");
        return;
    }
    add(settings_.mainFileName(), 0, "\"Main Class\" is missing: the launcher has no class to start");
}

void Checker::checkJar() {
    if (input_.jar.empty()) return;
    if (!archive_) {
        add(input_.jarName, 0, "cannot be read as a jar");
        search_.placesKnown = false;
        return;
    }
    if (jarIsRun()) {
        search_.places.push_back(input_.jarName);
        search_.found = !search_.entry.empty() && archive_->find(search_.entry) != nullptr;
    } else {
        const Located embedded = settings_.layered(embeddedJarSwitch);
        add(embedded, input_.jarName + " is appended to the exe but " + quoted(embeddedJarSwitch.key, embedded.value) +
                          " turns it off: the launcher never uses it");
    }
    checkClassVersions(*archive_, input_.jarName, true);
}

// The jars and folders beside the exe that "Main Jar" and "Class Path" name,
// those that exist here: their classes against "Minimum Version", and each
// a place where the main class may be. The user's environment is unknown
// here, so a reference stays as written: its entry names nothing that
// exists, and is left out as every entry that does not exist yet is.
void Checker::checkClassPath() {
    const std::wstring mainJar = settings_.layered(mainJarKey).value;
    const std::wstring classPath = settings_.layered(classPathKey).value;
    if (mainJar.empty() && classPath.empty()) return;
    if (input_.folder.empty()) {
        search_.placesKnown = false;
        return;
    }
    const std::wstring folder = launcherFolderText(input_.folder);
    const EntryExpansion unexpanded = [](std::wstring&) {};
    std::vector<ClassPathEntry> entries;
    if (!mainJar.empty()) entries.push_back({isAbsolutePath(mainJar) ? mainJar : folder + L"\\" + mainJar, false});
    for (ClassPathEntry& entry : classPathEntries(classPath, unexpanded, folder)) entries.push_back(std::move(entry));
    const ClassPathFiles found = findClassPathFiles(entries, input_.folder);
    search_.placesKnown = search_.placesKnown && found.complete;
    for (const ClassPathFile& file : found.files) {
        search_.places.push_back(file.name);
        if (file.isFolder) {
            search_.found = search_.found || (!search_.entry.empty() && folderHolds(file.path, search_.entry));
            continue;
        }
        const std::optional<std::string> bytes = tools::readFile(file.path);
        const ByteView view(bytes ? std::string_view(*bytes) : std::string_view());
        ZipProblem problem = ZipProblem::None;
        const std::optional<ZipArchive> archive = bytes ? ZipArchive::open(view, problem) : std::nullopt;
        // What this reader cannot read (Zip64) the runtime may.
        if (!archive) {
            search_.placesKnown = false;
            continue;
        }
        search_.found = search_.found || (!search_.entry.empty() && archive->find(search_.entry) != nullptr);
        checkClassVersions(*archive, file.name, false);
    }
}

// The main class must be in a place of the class path, when every place
// there will be is known.
void Checker::checkMainClassFound() {
    if (search_.entry.empty() || search_.found || !search_.placesKnown || search_.places.empty()) return;
    const Located mainClass = settings_.layered(mainClassKey);
    const std::string entry = "\"" + search_.entry + "\"";
    if (search_.places.size() == 1 && search_.places.front() == input_.jarName && jarIsRun()) {
        add(mainClass, quoted(mainClassKey.key, mainClass.value) + " is not in " + input_.jarName + " (no entry " + entry + ")");
        return;
    }
    add(mainClass, quoted(mainClassKey.key, mainClass.value) + " is not on the class path: no " + entry + " in " +
                       placeList(search_.places));
}

void Checker::checkClassVersions(const ZipArchive& archive, const std::string& jarName, bool ownJar) {
    const NewestClass newest = newestClassOf(archive);
    if (newest.major == 0) return;
    const Located minimumText = settings_.layered(minimumVersionKey);
    const int needed = javaReleaseOfClassFile(newest.major);
    const int admitted = featureRelease(minimumFromSetting(minimumText.value));
    if (needed <= admitted) return;
    add(minimumText, newest.entry + " in " + jarName + " needs Java " + std::to_string(needed) + " (class-file version " +
                         std::to_string(newest.major) + ") " +
                         olderRuntimesAdvice(minimumText.value, needed, admitted, ownJar));
}

// A bundled runtime that cannot serve the exe fails the build, strict or not:
// the application would start on no user's machine.
void Checker::checkBundledRuntime() {
    const BundledRuntime& runtime = input_.runtime;
    if (runtime.folder.empty()) return;
    const std::wstring type = settings_.layers().empty() ? L"" : settings_.layered(jvmTypeKey).value;
    const RuntimeContents contents = runtimeContents(runtime.folder, jvmTypeFromSetting(type));
    const std::string problem = runtimeProblem(contents, runtime.machines, runtime.folder);
    if (!problem.empty()) {
        findings_.push_back(SettingsFinding{runtime.folder, 0, true, problem});
        return;
    }
    if (settings_.layers().empty()) return;
    const Located minimumText = settings_.layered(minimumVersionKey);
    const Located maximumText = settings_.layered(maximumVersionKey);
    const JavaVersionRange range{minimumFromSetting(minimumText.value), maximumFromSetting(maximumText.value), {}};
    if (range.admits(*contents.version)) return;
    const std::string bound = compare(*contents.version, range.minimum) < 0
                                  ? quoted(minimumVersionKey.key, minimumText.value)
                                  : quoted(maximumVersionKey.key, maximumText.value);
    const Located& where = compare(*contents.version, range.minimum) < 0 ? minimumText : maximumText;
    findings_.push_back(SettingsFinding{where.fileName, where.line, true,
                                        "the bundled runtime " + runtime.folder + " is Java " + contents.versionText +
                                            ", which " + bound +
                                            " keeps out: bundle a runtime inside the application's range or change "
                                            "the range"});
}

std::vector<SettingsFinding> Checker::run() {
    checkBundledRuntime();
    if (settings_.layers().empty()) return std::move(findings_);
    for (const Layer& layer : settings_.layers()) {
        checkNames(layer);
        checkSwitches(layer);
        checkVersionTexts(layer);
    }
    checkVersionRange();
    checkDownloadPage();
    checkMainClass();
    search_.entry = classEntryName(settings_.layered(mainClassKey).value);
    checkJar();
    checkClassPath();
    checkMainClassFound();
    return std::move(findings_);
}

}  // namespace

std::vector<SettingsFinding> checkSettings(const SettingsCheckInput& input) { return Checker(input).run(); }

std::string_view launcherDownloadUrl() { return ZELT_JAVA_DOWNLOAD_URL; }

}  // namespace zelt::pack
