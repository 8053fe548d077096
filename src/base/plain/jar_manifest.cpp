#include "base/plain/jar_manifest.h"

#include <algorithm>

namespace zelt {
namespace {

bool sameAsciiName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The line that starts at `at`, without its end; `at` moves past the end.
std::string_view nextLine(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    at = end;
    if (at < text.size() && text[at] == '\r') ++at;
    if (at < text.size() && text[at] == '\n' && (at == end || text[end] == '\r')) ++at;
    return text.substr(start, end - start);
}

}  // namespace

std::optional<std::string> ManifestAttributes::value(std::string_view name) const {
    // A name given twice: the runtime keeps the later value.
    for (auto it = attributes.rbegin(); it != attributes.rend(); ++it) {
        if (sameAsciiName(it->first, name)) return it->second;
    }
    return std::nullopt;
}

std::optional<ManifestAttributes> readMainAttributes(std::string_view manifest) {
    ManifestAttributes main;
    std::size_t at = 0;
    while (at < manifest.size()) {
        const std::string_view line = nextLine(manifest, at);
        if (line.empty()) break;
        if (line.front() == ' ') {
            if (main.attributes.empty()) return std::nullopt;
            main.attributes.back().second.append(line.substr(1));
            continue;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0 || colon + 1 >= line.size() || line[colon + 1] != ' ') {
            return std::nullopt;
        }
        main.attributes.emplace_back(std::string(line.substr(0, colon)), std::string(line.substr(colon + 2)));
    }
    return main;
}

JarManifest readJarManifest(const ByteSource& jar) {
    JarManifest result;
    const std::optional<ZipArchive> archive = ZipArchive::open(jar, result.problem);
    if (!archive) {
        result.outcome = JarManifestOutcome::Unreadable;
        return result;
    }
    const ZipEntry* entry = archive->find(manifestEntryName);
    if (entry == nullptr) {
        result.outcome = JarManifestOutcome::NoManifest;
        return result;
    }
    const std::optional<std::string> text = archive->read(*entry, result.problem);
    if (!text) {
        result.outcome = JarManifestOutcome::Unreadable;
        return result;
    }
    std::optional<ManifestAttributes> main = readMainAttributes(*text);
    if (!main) {
        result.outcome = JarManifestOutcome::Malformed;
        return result;
    }
    result.main = std::move(*main);
    return result;
}

}  // namespace zelt
