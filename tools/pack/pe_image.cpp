#include "pack/pe_image.h"

#include <algorithm>

#include "base/plain/little_endian.h"
#include "pack/alignment.h"

namespace zelt::pack {

namespace {

constexpr std::size_t sectionEntrySize = 40;
constexpr std::size_t checksumOffset = 64;       // in the optional header, both kinds
constexpr std::size_t sizeOfHeadersOffset = 60;  // the same

std::uint64_t rawEnd(const PeSection& section) { return std::uint64_t{section.rawPointer} + section.rawSize; }

Outcome<std::vector<PeSection>> readSections(std::string_view image, std::size_t tableAt, std::size_t count) {
    using Failure = Outcome<std::vector<PeSection>>;
    std::vector<PeSection> sections;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = tableAt + i * sectionEntrySize;
        PeSection section;
        section.name = std::string(image.substr(at, 8).substr(0, image.substr(at, 8).find('\0')));
        section.virtualSize = readLittle(image, at + 8, 4);
        section.virtualAddress = readLittle(image, at + 12, 4);
        section.rawSize = readLittle(image, at + 16, 4);
        section.rawPointer = readLittle(image, at + 20, 4);
        section.headerAt = at;
        if (!fits(image, section.rawPointer, section.rawSize)) return Failure::failure("a section lies beyond the file's end");
        sections.push_back(section);
    }
    return {std::move(sections), {}};
}

// Replacing the resources writes the headers' fields into a copy cut at the
// resources' raw data: data that shares bytes with the headers, or with
// another section's, would send those writes into the new resources or past
// the copy's end.
std::string rawDataProblem(const std::vector<PeSection>& sections, std::uint64_t headersEnd) {
    std::vector<const PeSection*> placed;
    for (const auto& s : sections) {
        if (s.rawSize != 0) placed.push_back(&s);  // no data, and its pointer means nothing (.bss)
    }
    std::sort(placed.begin(), placed.end(), [](const PeSection* a, const PeSection* b) { return a->rawPointer < b->rawPointer; });
    std::uint64_t end = headersEnd;
    for (const PeSection* s : placed) {
        if (s->rawPointer < headersEnd) return "a section's data overlaps its headers";
        if (s->rawPointer < end) return "two sections' data overlap";
        end = rawEnd(*s);
    }
    return {};
}

bool holds(const PeSection& section, std::uint64_t rva, std::uint64_t end) {
    const std::uint64_t sectionEnd = std::uint64_t{section.virtualAddress} + std::max(section.virtualSize, section.rawSize);
    return rva >= section.virtualAddress && end <= sectionEnd;
}

// Everything from the resources on is rewritten or moved: only the resource
// directory and the base relocations may point there, each inside its own
// section. The other directories stay where they are, so wherever they lie
// below the resources (bound imports in the headers, say) is no concern of
// packing; the certificate table holds a file offset, not an address.
std::string directoryProblem(std::string_view image, const PeLayout& layout, const PeSection& resources) {
    for (std::uint32_t i = 0; i < layout.directoryCount; ++i) {
        const auto directory = dataDirectory(image, layout, i);
        const std::uint64_t rva = directory.first;
        const std::uint64_t end = rva + directory.second;
        if (rva == 0 || end == rva || i == certificateDirectory) continue;
        if (i == resourceDirectory) {
            if (!holds(resources, rva, end)) return "its resource directory points outside its section";
        } else if (i == relocationDirectory) {
            // Not in the resources, which are written anew.
            const auto home = std::find_if(layout.sections.begin(), layout.sections.end(),
                                           [&](const PeSection& s) { return &s != &resources && holds(s, rva, end); });
            if (home == layout.sections.end()) return "its base relocations point outside their section";
        } else if (end > resources.virtualAddress) {
            return "its data directory " + std::to_string(i) +
                   " points into its resources or past them, which packing rewrites and moves";
        }
    }
    return {};
}

// Only the base relocations may follow the resources, in memory and in the
// file; whatever lies before them keeps its place.
std::string neighbourProblem(std::string_view image, const PeLayout& layout, const PeSection& resources) {
    const auto relocations = dataDirectory(image, layout, relocationDirectory);
    for (const auto& s : layout.sections) {
        if (&s == &resources) continue;
        if (s.virtualAddress <= resources.virtualAddress) {
            if (s.rawSize != 0 && s.rawPointer > resources.rawPointer)
                return "a section before its resources lies after them in the file";
            continue;
        }
        const bool onlyRelocations = relocations.first == s.virtualAddress && s.rawPointer >= rawEnd(resources);
        if (!onlyRelocations) return "a section other than the base relocations follows its resources";
    }
    return directoryProblem(image, layout, resources);
}

// The resource section that packing may replace, or why it may not.
Outcome<const PeSection*> replaceableResources(std::string_view image, const PeLayout& layout) {
    using Failure = Outcome<const PeSection*>;
    if (dataDirectory(image, layout, certificateDirectory).second != 0)
        return Failure::failure("it is signed; pack the unsigned launcher, then sign");
    const PeSection* resources = resourceSection(image, layout);
    if (resources == nullptr) return Failure::failure("it has no resource section of its own");
    std::uint64_t fileEnd = 0;
    for (const auto& s : layout.sections) fileEnd = std::max(fileEnd, rawEnd(s));
    if (fileEnd != image.size()) return Failure::failure("it has data after its last section (a jar appended already?)");
    if (std::string problem = neighbourProblem(image, layout, *resources); !problem.empty()) return Failure::failure(problem);
    return {resources, {}};
}

// The sections that follow the resources (the base relocations alone), moved
// on after their new end in memory and appended to `out`, their headers and
// directory following them; the image's new end in memory.
std::uint32_t appendFollowingSections(std::string& out, std::string_view image, const PeLayout& layout,
                                      const PeSection& resources, std::size_t resourcesSize) {
    const auto nextAligned = [&](std::uint64_t end) {
        return static_cast<std::uint32_t>(alignedUp(end, layout.sectionAlignment));
    };
    std::uint32_t nextRva = nextAligned(std::uint64_t{resources.virtualAddress} + resourcesSize);
    for (const auto& s : layout.sections) {
        if (s.virtualAddress <= resources.virtualAddress) continue;
        writeLittle(out, s.headerAt + 12, nextRva, 4);
        writeLittle(out, s.headerAt + 20, static_cast<std::uint32_t>(out.size()), 4);
        writeLittle(out, layout.directoriesAt + relocationDirectory * 8, nextRva, 4);
        out += image.substr(s.rawPointer, s.rawSize);
        nextRva = nextAligned(std::uint64_t{nextRva} + std::max(s.virtualSize, s.rawSize));
    }
    return nextRva;
}

// SizeOfImage and SizeOfInitializedData follow the resources' new size in
// the file, and the checksum the new bytes.
void writeSizes(std::string& out, const PeLayout& layout, std::uint32_t imageEnd, std::uint32_t oldRawSize,
                std::uint32_t newRawSize) {
    writeLittle(out, layout.optionalHeaderAt + 56, imageEnd, 4);
    const std::uint32_t initialized = readLittle(out, layout.optionalHeaderAt + 8, 4);
    writeLittle(out, layout.optionalHeaderAt + 8, initialized - oldRawSize + newRawSize, 4);
    writeLittle(out, layout.optionalHeaderAt + checksumOffset, 0, 4);
    writeLittle(out, layout.optionalHeaderAt + checksumOffset, peChecksum(out, layout), 4);
}

}  // namespace

Outcome<PeLayout> readPeLayout(std::string_view image) {
    using Failure = Outcome<PeLayout>;
    if (!fits(image, 0, 64) || image.substr(0, 2) != "MZ") return Failure::failure("it is not a Windows executable");
    const std::uint32_t peAt = readLittle(image, 60, 4);
    if (!fits(image, peAt, 24) || image.substr(peAt, 4) != std::string_view("PE\0\0", 4))
        return Failure::failure("it is not a Windows executable (no PE header)");
    PeLayout layout;
    const std::size_t sectionCount = readLittle(image, peAt + 6, 2);
    const std::size_t optionalSize = readLittle(image, peAt + 20, 2);
    layout.optionalHeaderAt = peAt + 24;
    if (!fits(image, layout.optionalHeaderAt, optionalSize) || optionalSize < 96)
        return Failure::failure("its optional header is cut short");
    const std::uint32_t magic = readLittle(image, layout.optionalHeaderAt, 2);
    if (magic != 0x10B && magic != 0x20B) return Failure::failure("its optional header is of an unknown kind");
    layout.is64 = magic == 0x20B;
    layout.sectionAlignment = readLittle(image, layout.optionalHeaderAt + 32, 4);
    layout.fileAlignment = readLittle(image, layout.optionalHeaderAt + 36, 4);
    if (layout.fileAlignment == 0 || layout.sectionAlignment < layout.fileAlignment ||
        (layout.fileAlignment & (layout.fileAlignment - 1)) != 0 || (layout.sectionAlignment & (layout.sectionAlignment - 1)) != 0)
        return Failure::failure("its alignments are not powers of two");
    const std::size_t countAt = layout.is64 ? 108 : 92;
    layout.directoriesAt = layout.optionalHeaderAt + countAt + 4;
    if (optionalSize < countAt + 4) return Failure::failure("its optional header is cut short");
    layout.directoryCount = readLittle(image, layout.optionalHeaderAt + countAt, 4);
    if (layout.directoryCount > (optionalSize - countAt - 4) / 8) return Failure::failure("its data directories are cut short");
    const std::size_t tableAt = layout.optionalHeaderAt + optionalSize;
    if (!fits(image, tableAt, sectionCount * sectionEntrySize)) return Failure::failure("its section table is cut short");
    auto sections = readSections(image, tableAt, sectionCount);
    if (!sections.ok()) return Failure::failure(sections.problem);
    layout.sections = std::move(sections.value);
    const std::uint64_t headersEnd = std::max<std::uint64_t>(readLittle(image, layout.optionalHeaderAt + sizeOfHeadersOffset, 4),
                                                             tableAt + sectionCount * sectionEntrySize);
    if (std::string problem = rawDataProblem(layout.sections, headersEnd); !problem.empty()) return Failure::failure(problem);
    return {std::move(layout), {}};
}

std::pair<std::uint32_t, std::uint32_t> dataDirectory(std::string_view image, const PeLayout& layout, std::uint32_t index) {
    if (index >= layout.directoryCount) return {0, 0};
    const std::size_t at = layout.directoriesAt + index * 8;
    return {readLittle(image, at, 4), readLittle(image, at + 4, 4)};
}

const PeSection* resourceSection(std::string_view image, const PeLayout& layout) {
    const auto [rva, size] = dataDirectory(image, layout, resourceDirectory);
    if (rva == 0 || size == 0) return nullptr;
    for (const auto& section : layout.sections) {
        if (section.virtualAddress == rva) return &section;
    }
    return nullptr;
}

Outcome<std::string> withResourceSection(std::string_view image, std::string_view section) {
    using Failure = Outcome<std::string>;
    const auto read = readPeLayout(image);
    if (!read.ok()) return Failure::failure(read.problem);
    const PeLayout& layout = read.value;
    const auto replaceable = replaceableResources(image, layout);
    if (!replaceable.ok()) return Failure::failure(replaceable.problem);
    const PeSection& resources = *replaceable.value;

    std::string out(image.substr(0, resources.rawPointer));
    const auto newRawSize = static_cast<std::uint32_t>(alignedUp(section.size(), layout.fileAlignment));
    out += section;
    out.resize(resources.rawPointer + std::size_t{newRawSize}, '\0');
    writeLittle(out, resources.headerAt + 8, static_cast<std::uint32_t>(section.size()), 4);
    writeLittle(out, resources.headerAt + 16, newRawSize, 4);
    writeLittle(out, layout.directoriesAt + resourceDirectory * 8 + 4, static_cast<std::uint32_t>(section.size()), 4);
    const std::uint32_t imageEnd = appendFollowingSections(out, image, layout, resources, section.size());
    writeSizes(out, layout, imageEnd, resources.rawSize, newRawSize);
    return {std::move(out), {}};
}

std::uint32_t peChecksum(std::string_view image, const PeLayout& layout) {
    const std::size_t skip = layout.optionalHeaderAt + checksumOffset;
    std::uint64_t sum = 0;
    for (std::size_t at = 0; at < image.size(); at += 2) {
        if (at == skip || at == skip + 2) continue;
        std::uint32_t word = static_cast<unsigned char>(image[at]);
        if (at + 1 < image.size()) word |= std::uint32_t{static_cast<unsigned char>(image[at + 1])} << 8;
        sum += word;
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint32_t>(sum + image.size());
}

}  // namespace zelt::pack
