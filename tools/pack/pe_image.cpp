#include "pe_image.h"

#include <algorithm>

#include "alignment.h"
#include "base/little_endian.h"

namespace zelt::pack {

namespace {


constexpr std::size_t sectionEntrySize = 40;
constexpr std::size_t checksumOffset = 64;  // in the optional header, both kinds

std::uint64_t rawEnd(const PeSection& section) { return std::uint64_t{section.rawPointer} + section.rawSize; }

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
    for (std::size_t i = 0; i < sectionCount; ++i) {
        const std::size_t at = tableAt + i * sectionEntrySize;
        PeSection section;
        section.name = std::string(image.substr(at, 8).substr(0, image.substr(at, 8).find('\0')));
        section.virtualSize = readLittle(image, at + 8, 4);
        section.virtualAddress = readLittle(image, at + 12, 4);
        section.rawSize = readLittle(image, at + 16, 4);
        section.rawPointer = readLittle(image, at + 20, 4);
        section.headerAt = at;
        if (!fits(image, section.rawPointer, section.rawSize)) return Failure::failure("a section lies beyond the file's end");
        layout.sections.push_back(section);
    }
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
    if (dataDirectory(image, layout, certificateDirectory).second != 0)
        return Failure::failure("it is signed; pack the unsigned launcher, then sign");
    const PeSection* resources = resourceSection(image, layout);
    if (resources == nullptr) return Failure::failure("it has no resource section of its own");
    std::uint64_t fileEnd = 0;
    for (const auto& s : layout.sections) fileEnd = std::max(fileEnd, rawEnd(s));
    if (fileEnd != image.size()) return Failure::failure("it has data after its last section (a jar appended already?)");
    const auto relocations = dataDirectory(image, layout, relocationDirectory);
    for (const auto& s : layout.sections) {
        if (s.virtualAddress <= resources->virtualAddress) continue;
        const bool onlyRelocations = relocations.first == s.virtualAddress && s.rawPointer >= rawEnd(*resources);
        if (!onlyRelocations) return Failure::failure("a section other than the base relocations follows its resources");
    }

    std::string out(image.substr(0, resources->rawPointer));
    const auto newRawSize = static_cast<std::uint32_t>(alignedUp(section.size(), layout.fileAlignment));
    out += section;
    out.resize(resources->rawPointer + std::size_t{newRawSize}, '\0');
    writeLittle(out, resources->headerAt + 8, static_cast<std::uint32_t>(section.size()), 4);
    writeLittle(out, resources->headerAt + 16, newRawSize, 4);
    writeLittle(out, layout.directoriesAt + resourceDirectory * 8 + 4, static_cast<std::uint32_t>(section.size()), 4);

    auto nextRva = static_cast<std::uint32_t>(alignedUp(std::uint64_t{resources->virtualAddress} + section.size(), layout.sectionAlignment));
    std::uint32_t imageEnd = nextRva;
    for (const auto& s : layout.sections) {
        if (s.virtualAddress <= resources->virtualAddress) continue;
        writeLittle(out, s.headerAt + 12, nextRva, 4);
        writeLittle(out, s.headerAt + 20, static_cast<std::uint32_t>(out.size()), 4);
        writeLittle(out, layout.directoriesAt + relocationDirectory * 8, nextRva, 4);
        out += image.substr(s.rawPointer, s.rawSize);
        nextRva = static_cast<std::uint32_t>(alignedUp(std::uint64_t{nextRva} + std::max(s.virtualSize, s.rawSize), layout.sectionAlignment));
        imageEnd = nextRva;
    }
    // SizeOfImage and SizeOfInitializedData follow the new sizes.
    writeLittle(out, layout.optionalHeaderAt + 56, imageEnd, 4);
    const std::uint32_t initialized = readLittle(out, layout.optionalHeaderAt + 8, 4);
    writeLittle(out, layout.optionalHeaderAt + 8, initialized - resources->rawSize + newRawSize, 4);
    writeLittle(out, layout.optionalHeaderAt + checksumOffset, 0, 4);
    writeLittle(out, layout.optionalHeaderAt + checksumOffset, peChecksum(out, layout), 4);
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
