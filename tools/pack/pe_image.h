#pragma once
// A Windows executable's layout as far as replacing its resources needs:
// the section table, the data directories, the alignments and the checksum.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/outcome.h"

namespace zelt::pack {

using tools::Outcome;

struct PeSection {
    std::string name;
    std::uint32_t virtualSize = 0;
    std::uint32_t virtualAddress = 0;
    std::uint32_t rawSize = 0;
    std::uint32_t rawPointer = 0;
    std::size_t headerAt = 0;  // where its entry of the section table lies in the file
};

struct PeLayout {
    std::size_t optionalHeaderAt = 0;
    bool is64 = false;
    std::uint32_t sectionAlignment = 0;
    std::uint32_t fileAlignment = 0;
    std::vector<PeSection> sections;
    std::size_t directoriesAt = 0;
    std::uint32_t directoryCount = 0;
};

inline constexpr std::uint32_t resourceDirectory = 2;
inline constexpr std::uint32_t certificateDirectory = 4;
inline constexpr std::uint32_t relocationDirectory = 5;

// The layout, or a problem when the headers are cut short, a section lies
// beyond the file's end, or sections' data overlap the headers or each other.
Outcome<PeLayout> readPeLayout(std::string_view image);

// The RVA and size of data directory `index`, {0, 0} when there is none.
std::pair<std::uint32_t, std::uint32_t> dataDirectory(std::string_view image, const PeLayout& layout, std::uint32_t index);

// The section that holds resources, or nullptr.
const PeSection* resourceSection(std::string_view image, const PeLayout& layout);

// `image` with its resource section's bytes replaced by `section` (written
// for the same RVA). Only the base relocations may follow the resources: they
// move on, as nothing points into them but their directory. Signed images,
// images with data after their last section, with a section before the
// resources that lies after them in the file, or with a data directory
// outside its section or pointing into what moves, are refused: the rewrite
// would break them.
Outcome<std::string> withResourceSection(std::string_view image, std::string_view section);

// The checksum Windows computes for an image: its 16-bit words summed with
// carries folded in, its own field left out, plus the file's length.
std::uint32_t peChecksum(std::string_view image, const PeLayout& layout);

}  // namespace zelt::pack
