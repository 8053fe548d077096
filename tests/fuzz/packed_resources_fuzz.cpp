// zelt-pack's readers and writers of resources: an icon file, a version
// record with texts set in it, built-in settings text, a dialog template and
// a whole resource section. The first byte picks the reader; whatever the
// rest holds, what is written reads back as it was meant, and settings are
// written with CR LF line ends.
#include "fuzz_support.h"
#include "pack/dialog_template.h"
#include "pack/icon_file.h"
#include "pack/resource_tree.h"
#include "pack/settings_bytes.h"
#include "pack/version_record.h"

namespace {

using namespace zelt::pack;
using zelt::fuzz::check;

constexpr std::uint32_t sectionRva = 0x9C000;

void roundTripSection(const std::vector<Resource>& resources) {
    const std::string section = writeResourceSection(resources, sectionRva);
    const auto read = readResourceSection(section, sectionRva);
    check(read.ok(), "a written resource section reads");
    check(read.value.size() == resources.size(), "every resource is written once");
    check(writeResourceSection(read.value, sectionRva) == section, "writing what was read gives the same bytes");
}

void icon(std::string_view bytes) {
    const auto resources = iconResources(bytes, 1, 0x409);
    if (!resources.ok()) return;
    check(resources.value.back().type.id == rtGroupIcon, "the group follows its images");
    check(resources.value.back().data.size() == 6 + (resources.value.size() - 1) * 14, "one group entry an image");
    roundTripSection(resources.value);
}

std::u16string text16(std::string_view bytes) {
    std::u16string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto c = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
        if (c != 0) text += c;
    }
    return text;
}

void version(std::string_view bytes) {
    const std::size_t cut = bytes.size() / 2;
    auto record = readVersionRecord(bytes.substr(0, cut));
    if (!record.ok()) {
        // A fresh record from the launcher's: 52 bytes of fixed information.
        record.value = VersionBlock{u"VS_VERSION_INFO", 0, 52, std::string(52, '\0'), {}};
    }
    const std::u16string value = text16(bytes.substr(cut));
    setVersionString(record.value, u"ProductName", value);
    std::array<std::uint16_t, 4> numbers{};
    const bool isVersion = parseVersionNumbers(bytes.substr(cut), numbers);
    if (isVersion) setVersionNumbers(record.value, numbers);
    std::array<std::uint16_t, 4> leading{};
    const bool isQualified = parseQualifiedVersion(bytes.substr(cut), leading);
    check(!isVersion || (isQualified && leading == numbers), "plain numbers are a version with no qualifier");
    const std::string written = writeVersionRecord(record.value);
    const auto reread = readVersionRecord(written);
    check(reread.ok(), "a written version record reads");
    bool found = false;
    for (const auto& [key, text] : versionStrings(reread.value)) found = found || (key == u"ProductName" && text == value);
    check(found, "the text set is the text read");
    if (isVersion) check(fileVersionNumbers(reread.value) == numbers, "the numbers set are the numbers read");
}

// The code units of settings bytes (UTF-16 after its mark, else bytes), an
// odd last byte of UTF-16 as a unit of its own above 0xFFFF.
std::vector<std::uint32_t> unitsOf(std::string_view bytes) {
    const bool wide = bytes.starts_with("\xFF\xFE");
    std::vector<std::uint32_t> units;
    for (std::size_t i = wide ? 2 : 0; i < bytes.size(); i += wide ? 2 : 1) {
        const std::uint32_t low = static_cast<unsigned char>(bytes[i]);
        if (!wide) units.push_back(low);
        else units.push_back(i + 1 < bytes.size() ? low | static_cast<unsigned char>(bytes[i + 1]) << 8 : 0x10000 | low);
    }
    return units;
}

// Settings packed with CR LF line ends: each CR then stands before an LF and
// each LF after a CR, and without their line ends both texts are the same.
void lineEnds(std::string_view bytes) {
    const std::string written = withCrLfLineEnds(bytes);
    check(written.starts_with("\xFF\xFE") == bytes.starts_with("\xFF\xFE"), "the encoding stays");
    check(withCrLfLineEnds(written) == written, "CR LF stays CR LF");
    const std::vector<std::uint32_t> units = unitsOf(written);
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (units[i] == '\r') check(i + 1 < units.size() && units[i + 1] == '\n', "a CR before an LF");
        if (units[i] == '\n') check(i > 0 && units[i - 1] == '\r', "an LF after a CR");
    }
    const auto withoutLineEnds = [](std::vector<std::uint32_t> text) {
        std::erase_if(text, [](std::uint32_t unit) { return unit == '\r' || unit == '\n'; });
        return text;
    };
    check(withoutLineEnds(units) == withoutLineEnds(unitsOf(bytes)), "nothing but line ends changes");
}

void settings(std::string_view bytes) {
    Resource resource;
    resource.type.id = 256;
    resource.name.id = 1;
    resource.language = 0x409;
    resource.data = std::string(bytes);
    roundTripSection({resource});
    lineEnds(bytes);
}

void dialog(std::string_view bytes) {
    const std::u16string url = u"https://example.com/download";
    const auto written = withControlText(bytes, 205, url);
    if (!written) return;
    check(controlText(*written, 205) == url, "the control's new text reads back");
}

void section(std::string_view bytes) {
    const auto read = readResourceSection(bytes, sectionRva);
    if (read.ok()) roundTripSection(read.value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 5) {
    case 0: icon(bytes); break;
    case 1: version(bytes); break;
    case 2: settings(bytes); break;
    case 3: dialog(bytes); break;
    default: section(bytes); break;
    }
    return 0;
}
