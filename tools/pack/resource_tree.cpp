#include "pack/resource_tree.h"

#include <algorithm>
#include <map>

#include "base/plain/little_endian.h"
#include "pack/alignment.h"

namespace zelt::pack {
namespace {

constexpr std::size_t directorySize = 16;
constexpr std::size_t entrySize = 8;
constexpr std::size_t dataEntrySize = 16;
constexpr std::uint32_t subdirectoryBit = 0x80000000u;
constexpr std::uint32_t nameBit = 0x80000000u;
// Far more than any launcher holds; a bound on what a corrupt tree can cost.
constexpr std::size_t mostEntries = 65536;

constexpr std::size_t directoryBytes(std::size_t entries) { return directorySize + entries * entrySize; }

// Reads the tree depth first, keeping the first problem it meets.
class TreeReader {
public:
    TreeReader(std::string_view section, std::uint32_t rva) : section_(section), rva_(rva) {}

    std::string problem;
    std::vector<Resource> resources;

    // `path` holds the keys above this directory (type, then name).
    void readDirectory(std::uint32_t at, std::vector<ResourceKey>& path);

private:
    void readEntry(std::size_t entry, std::vector<ResourceKey>& path);
    ResourceKey readKey(std::uint32_t field);
    void readName(std::uint32_t at, std::u16string& name);
    void readData(std::uint32_t at, const std::vector<ResourceKey>& path, const ResourceKey& language);

    void fail(std::string why) {
        if (problem.empty()) problem = std::move(why);
    }

    std::string_view section_;
    std::uint32_t rva_;
    std::size_t visited_ = 0;
    std::uint64_t dataBytes_ = 0;
};

void TreeReader::readDirectory(std::uint32_t at, std::vector<ResourceKey>& path) {
    if (!fits(section_, at, directorySize)) return fail("a resource directory lies outside the section");
    const std::size_t count = readLittle(section_, at + 12, 2) + readLittle(section_, at + 14, 2);
    for (std::size_t i = 0; i < count && problem.empty(); ++i) readEntry(at + directorySize + i * entrySize, path);
}

void TreeReader::readEntry(std::size_t entry, std::vector<ResourceKey>& path) {
    if (!fits(section_, entry, entrySize)) return fail("a resource entry lies outside the section");
    ResourceKey key = readKey(readLittle(section_, entry, 4));
    const std::uint32_t target = readLittle(section_, entry + 4, 4);
    const bool isDirectory = (target & subdirectoryBit) != 0;
    if (isDirectory != (path.size() < 2)) return fail("the resource tree is not three levels deep");
    if (++visited_ > mostEntries) return fail("the resource tree has too many entries");
    if (!isDirectory) return readData(target, path, key);
    path.push_back(std::move(key));
    readDirectory(target & ~subdirectoryBit, path);
    path.pop_back();
}

ResourceKey TreeReader::readKey(std::uint32_t field) {
    ResourceKey key;
    if ((field & nameBit) == 0) {
        key.id = field & 0xFFFF;
    } else {
        readName(field & ~nameBit, key.name);
    }
    return key;
}

// A name: its length in UTF-16 units, then the units.
void TreeReader::readName(std::uint32_t at, std::u16string& name) {
    if (!fits(section_, at, 2)) return fail("a resource name lies outside the section");
    const std::size_t length = readLittle(section_, at, 2);
    if (!fits(section_, at + 2, length * 2)) return fail("a resource name lies outside the section");
    for (std::size_t i = 0; i < length; ++i) name += static_cast<char16_t>(readLittle(section_, at + 2 + 2 * i, 2));
}

void TreeReader::readData(std::uint32_t at, const std::vector<ResourceKey>& path, const ResourceKey& language) {
    if (!fits(section_, at, dataEntrySize)) return fail("a resource's data entry lies outside the section");
    const std::uint32_t dataRva = readLittle(section_, at, 4);
    const std::uint32_t size = readLittle(section_, at + 4, 4);
    if (dataRva < rva_ || !fits(section_, dataRva - rva_, size)) return fail("a resource's data lies outside the section");
    if (!language.name.empty()) return fail("a resource's language is a name");
    // Resources never share bytes: more data than the section holds is a tree that refers back into itself.
    dataBytes_ += size;
    if (dataBytes_ > section_.size()) return fail("the resources' data overlaps");
    Resource resource{path[0], path[1], static_cast<std::uint16_t>(language.id), readLittle(section_, at + 8, 4),
                      std::string(section_.substr(dataRva - rva_, size))};
    resources.push_back(std::move(resource));
}

// Windows finds names by a binary search over upper-cased text, then numbers.
bool keyOrder(const ResourceKey& a, const ResourceKey& b) {
    if (a.name.empty() != b.name.empty()) return !a.name.empty();
    if (a.name.empty()) return a.id < b.id;
    const auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
    return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                        [&](char16_t x, char16_t y) { return upper(x) < upper(y); });
}

bool lookupOrder(const Resource& a, const Resource& b) {
    if (!(a.type == b.type)) return keyOrder(a.type, b.type);
    if (!(a.name == b.name)) return keyOrder(a.name, b.name);
    return a.language < b.language;
}

// The resources of one name, in every language: a range of the sorted list.
struct NameGroup {
    std::size_t first, last;

    std::size_t languages() const { return last - first + 1; }
};

// The names of one type.
struct TypeGroup {
    std::vector<NameGroup> names;
};

std::vector<TypeGroup> groupsOf(const std::vector<Resource>& sorted) {
    std::vector<TypeGroup> types;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (i == 0 || !(sorted[i].type == sorted[i - 1].type)) types.push_back({});
        auto& names = types.back().names;
        if (names.empty() || !(sorted[i].name == sorted[names.back().first].name)) names.push_back({i, i});
        names.back().last = i;
    }
    return types;
}

std::size_t directoriesSize(const std::vector<TypeGroup>& types) {
    std::size_t size = directoryBytes(types.size());
    for (const auto& type : types) {
        size += directoryBytes(type.names.size());
        for (const auto& name : type.names) size += directoryBytes(name.languages());
    }
    return size;
}

// Writes a section of sorted resources: every directory (the root, then each
// type's followed by its names'), then the data entries, then the names,
// then the data.
class SectionWriter {
public:
    explicit SectionWriter(const std::vector<Resource>& sorted)
        : resources_(sorted),
          types_(groupsOf(sorted)),
          directoriesEnd_(directoriesSize(types_)),
          dataEntriesEnd_(directoriesEnd_ + sorted.size() * dataEntrySize),
          out_(directoriesEnd_, '\0'),
          dataEntry_(directoriesEnd_) {}

    std::string write(std::uint32_t sectionRva);

private:
    std::size_t writeTypeDirectory(const TypeGroup& type);
    std::size_t writeLanguageDirectory(const NameGroup& name);
    std::size_t placeDirectory(std::size_t named, std::size_t numbered);
    void writeEntry(std::size_t directory, std::size_t index, std::uint32_t key, std::uint32_t target);
    std::uint32_t placeName(const ResourceKey& key);
    void writeData(std::uint32_t sectionRva);

    const ResourceKey& typeOf(const TypeGroup& type) const { return resources_[type.names.front().first].type; }
    const ResourceKey& nameOf(const NameGroup& name) const { return resources_[name.first].name; }

    const std::vector<Resource>& resources_;
    const std::vector<TypeGroup> types_;
    const std::size_t directoriesEnd_;
    const std::size_t dataEntriesEnd_;
    std::string out_;
    std::size_t nextDirectory_ = 0;
    std::size_t dataEntry_;
    std::string names_;
    std::map<std::u16string, std::uint32_t> nameAt_;
};

std::string SectionWriter::write(std::uint32_t sectionRva) {
    const auto named = static_cast<std::size_t>(
        std::count_if(types_.begin(), types_.end(), [&](const TypeGroup& t) { return !typeOf(t).name.empty(); }));
    const std::size_t root = placeDirectory(named, types_.size() - named);
    for (std::size_t t = 0; t < types_.size(); ++t) {
        // A type's name is placed before those of its names.
        const std::uint32_t key = placeName(typeOf(types_[t]));
        const auto names = static_cast<std::uint32_t>(writeTypeDirectory(types_[t]));
        writeEntry(root, t, key, names | subdirectoryBit);
    }
    out_.resize(dataEntriesEnd_);
    out_ += names_;
    writeData(sectionRva);
    return std::move(out_);
}

std::size_t SectionWriter::writeTypeDirectory(const TypeGroup& type) {
    const auto named = static_cast<std::size_t>(std::count_if(
        type.names.begin(), type.names.end(), [&](const NameGroup& n) { return !nameOf(n).name.empty(); }));
    const std::size_t directory = placeDirectory(named, type.names.size() - named);
    for (std::size_t n = 0; n < type.names.size(); ++n) {
        const std::uint32_t key = placeName(nameOf(type.names[n]));
        const auto languages = static_cast<std::uint32_t>(writeLanguageDirectory(type.names[n]));
        writeEntry(directory, n, key, languages | subdirectoryBit);
    }
    return directory;
}

std::size_t SectionWriter::writeLanguageDirectory(const NameGroup& name) {
    const std::size_t directory = placeDirectory(0, name.languages());
    for (std::size_t l = 0; l < name.languages(); ++l) {
        writeEntry(directory, l, resources_[name.first + l].language, static_cast<std::uint32_t>(dataEntry_));
        dataEntry_ += dataEntrySize;
    }
    return directory;
}

// A directory of `named` entries by name and `numbered` by number, after the
// last one placed; where it lies.
std::size_t SectionWriter::placeDirectory(std::size_t named, std::size_t numbered) {
    const std::size_t at = nextDirectory_;
    nextDirectory_ += directoryBytes(named + numbered);
    writeLittle(out_, at + 12, static_cast<std::uint32_t>(named), 2);
    writeLittle(out_, at + 14, static_cast<std::uint32_t>(numbered), 2);
    return at;
}

void SectionWriter::writeEntry(std::size_t directory, std::size_t index, std::uint32_t key, std::uint32_t target) {
    const std::size_t at = directory + directorySize + index * entrySize;
    writeLittle(out_, at, key, 4);
    writeLittle(out_, at + 4, target, 4);
}

// The entry's key field: the number, or where the name lies, each name
// written once.
std::uint32_t SectionWriter::placeName(const ResourceKey& key) {
    if (key.name.empty()) return key.id;
    auto [found, added] = nameAt_.try_emplace(key.name, static_cast<std::uint32_t>(dataEntriesEnd_ + names_.size()));
    if (added) {
        names_.push_back(static_cast<char>(key.name.size() & 0xFF));
        names_.push_back(static_cast<char>(key.name.size() >> 8));
        appendUtf16Le(names_, key.name);
    }
    return found->second | nameBit;
}

// Each block of data on an 8-byte boundary, as the resource compiler places it.
void SectionWriter::writeData(std::uint32_t sectionRva) {
    for (std::size_t i = 0; i < resources_.size(); ++i) {
        out_.resize(alignedUp(out_.size(), 8), '\0');
        const std::size_t entry = directoriesEnd_ + i * dataEntrySize;
        writeLittle(out_, entry, static_cast<std::uint32_t>(sectionRva + out_.size()), 4);
        writeLittle(out_, entry + 4, static_cast<std::uint32_t>(resources_[i].data.size()), 4);
        writeLittle(out_, entry + 8, resources_[i].codePage, 4);
        out_ += resources_[i].data;
    }
    out_.resize(alignedUp(out_.size(), 8), '\0');
}

}  // namespace

Outcome<std::vector<Resource>> readResourceSection(std::string_view section, std::uint32_t sectionRva) {
    TreeReader reader(section, sectionRva);
    std::vector<ResourceKey> path;
    reader.readDirectory(0, path);
    if (!reader.problem.empty()) return Outcome<std::vector<Resource>>::failure(reader.problem);
    return {std::move(reader.resources), {}};
}

std::string writeResourceSection(std::vector<Resource> resources, std::uint32_t sectionRva) {
    std::stable_sort(resources.begin(), resources.end(), lookupOrder);
    return SectionWriter(resources).write(sectionRva);
}

const Resource* findResource(const std::vector<Resource>& resources, std::uint32_t type, std::uint32_t id) {
    for (const auto& resource : resources) {
        if (resource.type.name.empty() && resource.type.id == type && resource.name.name.empty() && resource.name.id == id)
            return &resource;
    }
    return nullptr;
}

}  // namespace zelt::pack
