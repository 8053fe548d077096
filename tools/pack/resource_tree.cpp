#include "pack/resource_tree.h"

#include <algorithm>
#include <map>

#include "base/little_endian.h"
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

class TreeReader {
public:
    TreeReader(std::string_view section, std::uint32_t rva) : section_(section), rva_(rva) {}

    std::string problem;
    std::vector<Resource> resources;

    // `path` holds the keys above this directory (type, then name).
    void readDirectory(std::uint32_t at, std::vector<ResourceKey>& path) {
        if (!fits(section_, at, directorySize)) return fail("a resource directory lies outside the section");
        const std::size_t count = readLittle(section_, at + 12, 2) + readLittle(section_, at + 14, 2);
        for (std::size_t i = 0; i < count && problem.empty(); ++i) {
            const std::size_t entry = at + directorySize + i * entrySize;
            if (!fits(section_, entry, entrySize)) return fail("a resource entry lies outside the section");
            ResourceKey key = readKey(readLittle(section_, entry, 4));
            const std::uint32_t target = readLittle(section_, entry + 4, 4);
            const bool isDirectory = (target & subdirectoryBit) != 0;
            if (isDirectory != (path.size() < 2)) return fail("the resource tree is not three levels deep");
            if (++visited_ > mostEntries) return fail("the resource tree has too many entries");
            if (isDirectory) {
                path.push_back(std::move(key));
                readDirectory(target & ~subdirectoryBit, path);
                path.pop_back();
            } else {
                readData(target, path, key);
            }
        }
    }

private:
    void fail(std::string why) {
        if (problem.empty()) problem = std::move(why);
    }

    ResourceKey readKey(std::uint32_t field) {
        ResourceKey key;
        if ((field & nameBit) == 0) {
            key.id = field & 0xFFFF;
            return key;
        }
        const std::uint32_t at = field & ~nameBit;
        if (!fits(section_, at, 2)) {
            fail("a resource name lies outside the section");
            return key;
        }
        const std::size_t length = readLittle(section_, at, 2);
        if (!fits(section_, at + 2, length * 2)) {
            fail("a resource name lies outside the section");
            return key;
        }
        for (std::size_t i = 0; i < length; ++i) key.name += static_cast<char16_t>(readLittle(section_, at + 2 + 2 * i, 2));
        return key;
    }

    void readData(std::uint32_t at, const std::vector<ResourceKey>& path, const ResourceKey& language) {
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

    std::string_view section_;
    std::uint32_t rva_;
    std::size_t visited_ = 0;
    std::uint64_t dataBytes_ = 0;
};

// Windows finds names by a binary search over upper-cased text, then numbers.
bool keyOrder(const ResourceKey& a, const ResourceKey& b) {
    if (a.name.empty() != b.name.empty()) return !a.name.empty();
    if (a.name.empty()) return a.id < b.id;
    const auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
    return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                        [&](char16_t x, char16_t y) { return upper(x) < upper(y); });
}

void writeDirectoryHeader(std::string& out, std::size_t at, std::size_t named, std::size_t numbered) {
    writeLittle(out, at + 12, static_cast<std::uint32_t>(named), 2);
    writeLittle(out, at + 14, static_cast<std::uint32_t>(numbered), 2);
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
    std::stable_sort(resources.begin(), resources.end(), [](const Resource& a, const Resource& b) {
        if (!(a.type == b.type)) return keyOrder(a.type, b.type);
        if (!(a.name == b.name)) return keyOrder(a.name, b.name);
        return a.language < b.language;
    });
    // Group by type, then name: index ranges into the sorted list.
    struct NameGroup {
        std::size_t first, last;
    };
    struct TypeGroup {
        std::vector<NameGroup> names;
    };
    std::vector<TypeGroup> types;
    for (std::size_t i = 0; i < resources.size(); ++i) {
        if (i == 0 || !(resources[i].type == resources[i - 1].type)) types.push_back({});
        auto& names = types.back().names;
        if (names.empty() || !(resources[i].name == resources[names.back().first].name)) names.push_back({i, i});
        names.back().last = i;
    }
    const auto directoryBytes = [](std::size_t entries) { return directorySize + entries * entrySize; };
    const auto countNamed = [](auto first, auto last, auto keyOf) {
        return static_cast<std::size_t>(std::count_if(first, last, [&](const auto& x) { return !keyOf(x).name.empty(); }));
    };

    // Layout: every directory, then the data entries, then the names, then the data.
    std::size_t directoriesEnd = directoryBytes(types.size());
    for (const auto& type : types) {
        directoriesEnd += directoryBytes(type.names.size());
        for (const auto& name : type.names) directoriesEnd += directoryBytes(name.last - name.first + 1);
    }
    const std::size_t dataEntriesEnd = directoriesEnd + resources.size() * dataEntrySize;
    std::string names;
    std::map<std::u16string, std::uint32_t> nameAt;
    const auto placeName = [&](const ResourceKey& key) -> std::uint32_t {
        if (key.name.empty()) return key.id;
        auto [found, added] = nameAt.try_emplace(key.name, static_cast<std::uint32_t>(dataEntriesEnd + names.size()));
        if (added) {
            names.push_back(static_cast<char>(key.name.size() & 0xFF));
            names.push_back(static_cast<char>(key.name.size() >> 8));
            appendUtf16Le(names, key.name);
        }
        return found->second | nameBit;
    };

    std::string out(directoriesEnd, '\0');
    std::size_t next = 0;
    const std::size_t root = next;
    next += directoryBytes(types.size());
    writeDirectoryHeader(out, root, countNamed(types.begin(), types.end(), [&](const TypeGroup& t) -> const ResourceKey& {
                             return resources[t.names.front().first].type;
                         }),
                         0);
    writeLittle(out, root + 14, static_cast<std::uint32_t>(types.size() - readLittle(out, root + 12, 2)), 2);
    std::size_t dataEntry = directoriesEnd;
    for (std::size_t t = 0; t < types.size(); ++t) {
        const auto& type = types[t];
        const std::size_t typeDirectory = next;
        next += directoryBytes(type.names.size());
        writeLittle(out, root + directorySize + t * entrySize, placeName(resources[type.names.front().first].type), 4);
        writeLittle(out, root + directorySize + t * entrySize + 4, static_cast<std::uint32_t>(typeDirectory) | subdirectoryBit, 4);
        const std::size_t named = countNamed(type.names.begin(), type.names.end(),
                                             [&](const NameGroup& n) -> const ResourceKey& { return resources[n.first].name; });
        writeDirectoryHeader(out, typeDirectory, named, type.names.size() - named);
        for (std::size_t n = 0; n < type.names.size(); ++n) {
            const auto& name = type.names[n];
            const std::size_t languageDirectory = next;
            const std::size_t languages = name.last - name.first + 1;
            next += directoryBytes(languages);
            writeLittle(out, typeDirectory + directorySize + n * entrySize, placeName(resources[name.first].name), 4);
            writeLittle(out, typeDirectory + directorySize + n * entrySize + 4,
                        static_cast<std::uint32_t>(languageDirectory) | subdirectoryBit, 4);
            writeDirectoryHeader(out, languageDirectory, 0, languages);
            for (std::size_t l = 0; l < languages; ++l) {
                const std::size_t entry = languageDirectory + directorySize + l * entrySize;
                writeLittle(out, entry, resources[name.first + l].language, 4);
                writeLittle(out, entry + 4, static_cast<std::uint32_t>(dataEntry), 4);
                dataEntry += dataEntrySize;
            }
        }
    }
    out.resize(dataEntriesEnd);
    out += names;
    // Each block of data on an 8-byte boundary, as the resource compiler places it.
    for (std::size_t i = 0; i < resources.size(); ++i) {
        out.resize(alignedUp(out.size(), 8), '\0');
        const std::size_t entry = directoriesEnd + i * dataEntrySize;
        writeLittle(out, entry, static_cast<std::uint32_t>(sectionRva + out.size()), 4);
        writeLittle(out, entry + 4, static_cast<std::uint32_t>(resources[i].data.size()), 4);
        writeLittle(out, entry + 8, resources[i].codePage, 4);
        out += resources[i].data;
    }
    out.resize(alignedUp(out.size(), 8), '\0');
    return out;
}

const Resource* findResource(const std::vector<Resource>& resources, std::uint32_t type, std::uint32_t id) {
    for (const auto& resource : resources) {
        if (resource.type.name.empty() && resource.type.id == type && resource.name.name.empty() && resource.name.id == id)
            return &resource;
    }
    return nullptr;
}

}  // namespace zelt::pack
