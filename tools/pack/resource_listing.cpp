#include "pack/resource_listing.h"

#include <algorithm>
#include <cstdio>

#include "base/plain/little_endian.h"
#include "base/plain/unicode.h"
#include "pack/dialog_template.h"
#include "pack/pack.h"
#include "pack/pe_image.h"
#include "pack/resource_tree.h"
#include "pack/string_block.h"
#include "pack/version_record.h"

namespace zelt::pack {

namespace {


std::string utf8(std::u16string_view text) { return toUtf8(std::wstring(text.begin(), text.end())); }

// Bytes too long to print are named by their size and an FNV-1a hash.
std::string digest(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char text[64];
    std::snprintf(text, sizeof text, "%zu bytes, fnv1a %016llx", bytes.size(), static_cast<unsigned long long>(hash));
    return text;
}

std::string numbers(const std::array<std::uint16_t, 4>& n) {
    return std::to_string(n[0]) + "." + std::to_string(n[1]) + "." + std::to_string(n[2]) + "." + std::to_string(n[3]);
}

void listIcons(const std::vector<Resource>& resources, std::string& out) {
    for (const auto& group : resources) {
        if (!group.type.name.empty() || group.type.id != rtGroupIcon) continue;
        out += "icon group " + std::to_string(group.name.id) + "\n";
        const std::size_t count = group.data.size() >= 6 ? readLittle(group.data, 4, 2) : 0;
        for (std::size_t i = 0; i < count && 6 + (i + 1) * 14 <= group.data.size(); ++i) {
            const std::size_t at = 6 + i * 14;
            const std::uint32_t id = readLittle(group.data, at + 12, 2);
            const Resource* image = findResource(resources, rtIcon, id);
            out += "  image " + digest(group.data.substr(at, 12)) + ": " + (image ? digest(image->data) : "missing") + "\n";
        }
    }
}

void listStrings(const std::vector<Resource>& resources, std::string& out) {
    for (const auto& block : resources) {
        if (!block.type.name.empty() || block.type.id != rtString || !block.name.name.empty()) continue;
        const StringBlock texts = readStringBlock(block.data);
        for (std::uint32_t i = 0; i < texts.size(); ++i) {
            if (!texts[i].empty())
                out += "string " + std::to_string((block.name.id - 1) * 16 + i) + ": " + utf8(texts[i]) + "\n";
        }
    }
}

}  // namespace

tools::Outcome<std::vector<Resource>> imageResources(std::string_view image) {
    using Failure = tools::Outcome<std::vector<Resource>>;
    const auto layout = readPeLayout(image);
    if (!layout.ok()) return Failure::failure(layout.problem);
    const PeSection* section = resourceSection(image, layout.value);
    if (section == nullptr) return Failure::failure("it has no resource section");
    const auto size = std::min<std::size_t>(section->rawSize, section->virtualSize);
    return readResourceSection(image.substr(section->rawPointer, size), section->virtualAddress);
}

tools::Outcome<std::string> resourceListing(std::string_view image) {
    using Failure = tools::Outcome<std::string>;
    const auto resources = imageResources(image);
    if (!resources.ok()) return Failure::failure(resources.problem);
    std::string out;
    listIcons(resources.value, out);
    if (const Resource* version = findResource(resources.value, rtVersion, versionId)) {
        const auto record = readVersionRecord(version->data);
        if (!record.ok()) return Failure::failure(record.problem);
        out += "file version " + numbers(fileVersionNumbers(record.value)) + "\n";
        out += "product version " + numbers(productVersionNumbers(record.value)) + "\n";
        for (const auto& [key, value] : versionStrings(record.value)) out += "version " + utf8(key) + ": " + utf8(value) + "\n";
    }
    if (const Resource* manifest = findResource(resources.value, rtManifest, manifestId)) out += "manifest:\n" + manifest->data + "\n";
    listStrings(resources.value, out);
    if (const Resource* dialog = findResource(resources.value, rtDialog, runtimeNotFoundDialog)) {
        const auto url = controlText(dialog->data, downloadLinkControl);
        out += "download address: " + (url ? utf8(*url) : std::string("none")) + "\n";
    }
    const Resource* settings = findResource(resources.value, settingsType, settingsId);
    out += "built-in settings: " + (settings ? digest(settings->data) : std::string("none")) + "\n";
    return {std::move(out), {}};
}

}  // namespace zelt::pack
