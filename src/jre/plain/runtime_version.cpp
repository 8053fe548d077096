#include "jre/plain/runtime_version.h"

#include <string>

namespace zelt {
namespace {

std::string_view lineAt(std::string_view text, std::size_t start) {
    const std::size_t end = text.find_first_of("\r\n", start);
    return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

}  // namespace

JavaVersion versionFromKeyName(std::wstring_view name, VersionNaming naming) {
    JavaVersion version;
    version.parse(std::wstring(name), 0);
    const auto& parts = version.parts;
    // Java 9 and later number themselves as their installers do; before
    // that, Java 8 was 1.8.
    if (naming == VersionNaming::ProductVersion && parts[0] >= 2 && parts[0] <= 8) {
        version.parts = {1, parts[0], parts[1], parts[2]};
    }
    return version;
}

std::optional<std::string_view> releaseFileValue(std::string_view text, std::string_view key) {
    for (std::size_t start = 0; start < text.size();) {
        std::string_view line = lineAt(text, start);
        start += line.size() + 1;
        if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != '=') continue;
        line.remove_prefix(key.size() + 1);
        if (line.size() >= 2 && line.front() == '"' && line.back() == '"') line = line.substr(1, line.size() - 2);
        return line;
    }
    return std::nullopt;
}

std::optional<JavaVersion> releaseFileVersion(std::string_view text) {
    const std::optional<std::string_view> line = releaseFileValue(text, "JAVA_VERSION");
    if (!line) return std::nullopt;
    // The file is ASCII; anything else only separates numbers.
    std::wstring value;
    for (const char c : *line) value += static_cast<unsigned char>(c) < 0x80 ? static_cast<wchar_t>(c) : L' ';
    JavaVersion version;
    if (!version.parse(value, 0)) return std::nullopt;
    return version;
}

int featureRelease(const JavaVersion& version) {
    // Before Java 9 the feature release was the second number: 1.8 is 8.
    return version.parts[0] == 1 ? version.parts[1] : version.parts[0];
}

}  // namespace zelt
