// zelt-pack's whole road through a launcher: its layout read, its resource
// section replaced, its resources replaced as an application asks (the
// built-in settings alone, then everything packing sets), the result read
// and listed. The input is the
// whole image; the prebuilt launchers are among the seeds (CMakeLists.txt).
// Whatever the image holds, packing refuses it or writes an image that reads
// back with the same layout, lists what was packed, and packs again into the
// same bytes.
#include <algorithm>
#include <random>

#include "base/plain/little_endian.h"
#include "fuzz_support.h"
#include "pack/pack.h"
#include "pack/pe_image.h"
#include "pack/resource_listing.h"
#include "pack/resource_tree.h"

namespace {

using namespace zelt::pack;
using zelt::fuzz::check;

// Saved with other line ends than Windows', packed with CR LF.
constexpr std::string_view settings = "[Application]\nSingle Instance=yes\r";
constexpr std::string_view packedSettings = "[Application]\r\nSingle Instance=yes\r\n";

// One 1x1 image: the icon file's header, its one entry, then its bytes.
std::string iconFile() {
    std::string ico("\0\0\1\0\1\0\1\1\0\0\1\0\x20\0\4\0\0\0\x16\0\0\0", 22);
    return ico + "ICON";
}

PackRequest settingsOnly() {
    PackRequest request;
    request.builtInSettings = std::string(settings);
    return request;
}

PackRequest everything() {
    PackRequest request = settingsOnly();
    request.icon = iconFile();
    request.version = {1, 2, 3, 4};
    request.versionStrings = {{u"ProductName", u"Fuzzed"}, {u"OriginalFilename", u"App.exe"}};
    request.executionLevel = "requireAdministrator";
    request.downloadUrl = u"https://example.com/java";
    return request;
}

std::size_t resourceIndex(std::string_view image, const PeLayout& layout) {
    return static_cast<std::size_t>(resourceSection(image, layout) - layout.sections.data());
}

// The sections keep their names, order and alignments; those before the
// resources keep their place; the file ends with its last section.
void checkLayout(std::string_view launcher, const PeLayout& before, std::string_view packed, const PeLayout& after) {
    check(after.sections.size() == before.sections.size() && after.is64 == before.is64, "the same sections");
    check(after.fileAlignment == before.fileAlignment && after.sectionAlignment == before.sectionAlignment, "the same alignments");
    check(resourceSection(packed, after) != nullptr, "the packed image has its resources");
    const std::size_t resources = resourceIndex(launcher, before);
    check(resourceIndex(packed, after) == resources, "the resources stay the same section");
    std::uint64_t fileEnd = 0;
    for (std::size_t i = 0; i < after.sections.size(); ++i) {
        const PeSection& was = before.sections[i];
        const PeSection& is = after.sections[i];
        check(is.name == was.name && is.headerAt == was.headerAt, "each section keeps its name and entry");
        if (was.virtualAddress <= before.sections[resources].virtualAddress) {
            check(is.virtualAddress == was.virtualAddress && is.rawPointer == was.rawPointer, "what precedes keeps its place");
            if (i != resources) check(is.rawSize == was.rawSize && is.virtualSize == was.virtualSize, "and its size");
        }
        fileEnd = std::max(fileEnd, std::uint64_t{is.rawPointer} + is.rawSize);
    }
    check(fileEnd == packed.size(), "nothing after the last section");
    check(zelt::readLittle(packed, after.optionalHeaderAt + 64, 4) == peChecksum(packed, after), "the checksum is the image's");
}

// The settings resource of a packed image, or "" when it has none.
std::string settingsIn(std::string_view packed, const PeLayout& after) {
    const PeSection* section = resourceSection(packed, after);
    const auto read = readResourceSection(packed.substr(section->rawPointer, std::min(section->rawSize, section->virtualSize)),
                                          section->virtualAddress);
    check(read.ok(), "the packed resources read");
    const Resource* found = findResource(read.value, settingsType, settingsId);
    return found == nullptr ? std::string() : found->data;
}

// What packing sets, listed; a resource that spoils the listing (a version
// record it cannot read) spoils it as before when packing leaves it alone.
void checkListing(std::string_view packed, const PackRequest& request, const Outcome<std::string>& before) {
    const auto listing = resourceListing(packed);
    if (!before.ok() && !request.version) {
        check(!listing.ok(), "what spoils the listing is left alone");
        return;
    }
    check(listing.ok(), "a packed image lists");
    const auto lists = [&](std::string_view line) { return listing.value.find(line) != std::string::npos; };
    // The last line: any other could quote it in a resource's text.
    check(!listing.value.ends_with("\nbuilt-in settings: none\n"), "the settings are listed");
    if (request.version) check(lists("\nfile version 1.2.3.4\nproduct version 1.2.3.4\n"), "the version numbers are listed");
    if (!request.versionStrings.empty()) check(lists("\nversion ProductName: Fuzzed\n"), "the version texts are listed");
    if (request.executionLevel) check(lists("level=\"requireAdministrator\""), "the execution level is listed");
    if (request.downloadUrl) check(lists("\ndownload address: https://example.com/java\n"), "the download address is listed");
    if (request.icon) check(lists("icon group " + std::to_string(iconGroupId) + "\n"), "the icon is listed");
}

void packAndCheck(std::string_view launcher, const PeLayout& before, const Outcome<std::string>& listed,
                  const PackRequest& request) {
    const auto packed = packLauncher(launcher, request);
    if (!packed.ok()) return;
    const auto after = readPeLayout(packed.value);
    check(after.ok(), "a packed image reads");
    checkLayout(launcher, before, packed.value, after.value);
    check(settingsIn(packed.value, after.value) == packedSettings, "the settings packed are the settings read");
    checkListing(packed.value, request, listed);
    const auto again = packLauncher(packed.value, request);
    check(again.ok() && again.value == packed.value, "packing again changes nothing");
}

// The resources replaced, whatever bytes the launcher's held: the new
// section stands where the headers say, and only it changed.
void replaceAndCheck(std::string_view launcher, const PeLayout& before) {
    const PeSection* resources = resourceSection(launcher, before);
    if (resources == nullptr) return;
    Resource resource;
    resource.type.id = settingsType;
    resource.name.id = settingsId;
    resource.data = std::string(settings);
    const std::string section = writeResourceSection({resource}, resources->virtualAddress);
    const auto replaced = withResourceSection(launcher, section);
    if (!replaced.ok()) return;
    const auto after = readPeLayout(replaced.value);
    check(after.ok(), "an image with its resources replaced reads");
    checkLayout(launcher, before, replaced.value, after.value);
    const PeSection& written = after.value.sections[resourceIndex(launcher, before)];
    check(written.virtualSize == section.size() && replaced.value.substr(written.rawPointer, section.size()) == section,
          "the new resources stand where the headers say");
    check(replaced.value.substr(0, 64) == launcher.substr(0, 64), "the DOS header stays");
}

}  // namespace

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

// A launcher is mostly code that no reader looks at, so byte mutations
// seldom reach its headers: half the mutations set one field of the headers
// instead, to a small number or to another field's value nudged, so that
// sections and directories come to overlap or leave one another.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed) {
    std::minstd_rand random(seed);
    if (size < 64 || random() % 2 == 0) return LLVMFuzzerMutate(data, size, maxSize);
    const std::string_view image(reinterpret_cast<const char*>(data), size);
    const std::size_t headers = std::min<std::size_t>(size, 0x400) / 2 - 1;
    const std::size_t at = 2 * (random() % headers);
    std::uint32_t value = static_cast<std::uint32_t>(random() % 0x1000);
    if (random() % 2 == 0) {
        const auto nudge = static_cast<std::uint32_t>(random() % 64) - 32;
        value = zelt::readLittle(image, 2 * (random() % headers), 4) + nudge;
    }
    for (std::size_t i = 0; i < 4 && at + i < size; ++i) data[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    return size;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view image(reinterpret_cast<const char*>(data), size);
    const auto layout = readPeLayout(image);
    // Listed or refused, whatever the layout; a refused layout packs nothing.
    const auto listing = resourceListing(image);
    if (!layout.ok()) {
        check(!listing.ok() && !packLauncher(image, settingsOnly()).ok(), "a layout refused is refused everywhere");
        return 0;
    }
    replaceAndCheck(image, layout.value);
    packAndCheck(image, layout.value, listing, settingsOnly());
    packAndCheck(image, layout.value, listing, everything());
    return 0;
}
