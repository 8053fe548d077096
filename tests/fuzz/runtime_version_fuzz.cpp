// What vendor keys and runtime folders say of a runtime's version: the name
// of a version subkey, the "release" file's text, and the report line that
// shows both back to the user.
#include "fuzz_support.h"
#include "jre/plain/runtime_version.h"
#include "jre/plain/search_report.h"

using namespace zelt;

namespace {

constexpr VersionNaming namings[] = {VersionNaming::JavaVersion, VersionNaming::ProductVersion,
                                     VersionNaming::ProductName};

void checkKeyName(const std::wstring& name) {
    JavaVersion plain;
    plain.parse(name, 0);
    for (VersionNaming naming : namings) {
        const JavaVersion version = versionFromKeyName(name, naming);
        for (std::int32_t part : version.parts) fuzz::check(part >= 0, "parts are never negative");
        const bool eightOrBefore = plain.parts[0] >= 2 && plain.parts[0] <= 8;
        if (naming != VersionNaming::ProductVersion || !eightOrBefore) {
            fuzz::check(version == plain, "only an installer's Java 8 and before is renumbered");
        } else {
            fuzz::check(version.parts[0] == 1 && version.parts[1] == plain.parts[0], "8.x becomes 1.8");
        }
    }
}

std::string narrow(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The value of the first JAVA_VERSION line, read the plain way.
std::optional<std::string> firstValue(const std::string& text) {
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (line.rfind("JAVA_VERSION=", 0) == 0) return line.substr(13);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return std::nullopt;
}

void checkReleaseFile(const std::string& text) {
    const std::optional<JavaVersion> version = releaseFileVersion(text);
    const std::optional<std::string> value = firstValue(text);
    if (!value) {
        fuzz::check(!version, "no JAVA_VERSION line, no version");
        return;
    }
    if (!version) return;
    for (std::int32_t part : version->parts) fuzz::check(part >= 0, "parts are never negative");
    // Only the first such line counts: a later one may not override it.
    fuzz::check(releaseFileVersion(text + "\nJAVA_VERSION=\"99\"") == version, "the first line decides");
}

void checkReportLine(const std::wstring& name, const std::wstring& home) {
    const JavaVersion version = versionFromKeyName(name, VersionNaming::JavaVersion);
    for (std::size_t outcome = 0; outcome < registeredOutcomeTexts.size(); ++outcome) {
        const std::wstring line = registeredLine(name, home, version, static_cast<RegisteredOutcome>(outcome));
        fuzz::check(line.compare(6, name.size(), name) == 0, "the line shows the key's name as it is");
        fuzz::check(line.find(home) != std::wstring::npos, "the line shows the registered folder");
        const std::wstring_view ending = registeredOutcomeTexts[outcome];
        fuzz::check(line.size() >= ending.size() && line.compare(line.size() - ending.size(), ending.size(),
                                                                  ending) == 0,
                    "the line ends with the outcome");
    }
}

}  // namespace

// Line one: a subkey name; line two: a registered folder; all the bytes: a
// release file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::wstring> texts = fuzz::fields(fuzz::wideText(data, size), 3);
    checkKeyName(texts[0]);
    checkReportLine(texts[0], texts[1]);
    checkReleaseFile(narrow(data, size));
    return 0;
}
