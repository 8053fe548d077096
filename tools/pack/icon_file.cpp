#include "pack/icon_file.h"

#include <algorithm>

#include "base/plain/little_endian.h"

namespace zelt::pack {

namespace {


constexpr std::size_t headerSize = 6;
constexpr std::size_t fileEntrySize = 16;
constexpr std::size_t groupEntrySize = 14;

Resource numbered(std::uint32_t type, std::uint32_t id, std::uint16_t language, std::string data) {
    Resource resource;
    resource.type.id = type;
    resource.name.id = id;
    resource.language = language;
    resource.data = std::move(data);
    return resource;
}

}  // namespace

Outcome<std::vector<Resource>> iconResources(std::string_view ico, std::uint32_t groupId, std::uint16_t language) {
    using Failure = Outcome<std::vector<Resource>>;
    if (!fits(ico, 0, headerSize) || readLittle(ico, 0, 2) != 0 || readLittle(ico, 2, 2) != 1)
        return Failure::failure("it is not an icon file (.ico)");
    const std::size_t count = readLittle(ico, 4, 2);
    if (count == 0) return Failure::failure("it holds no image");
    if (!fits(ico, headerSize, count * fileEntrySize)) return Failure::failure("its list of images is cut short");
    std::string group(headerSize + count * groupEntrySize, '\0');
    group.replace(0, headerSize, ico.substr(0, headerSize));
    std::vector<Resource> resources;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = headerSize + i * fileEntrySize;
        const std::uint32_t size = readLittle(ico, entry + 8, 4);
        const std::uint32_t offset = readLittle(ico, entry + 12, 4);
        if (size == 0 || !fits(ico, offset, size)) return Failure::failure("an image lies outside the file");
        // The group keeps the file's entry but names the image by number.
        const std::size_t groupEntry = headerSize + i * groupEntrySize;
        group.replace(groupEntry, 12, ico.substr(entry, 12));
        writeLittle(group, groupEntry + 12, static_cast<std::uint32_t>(i + 1), 2);
        resources.push_back(numbered(rtIcon, static_cast<std::uint32_t>(i + 1), language, std::string(ico.substr(offset, size))));
    }
    resources.push_back(numbered(rtGroupIcon, groupId, language, std::move(group)));
    return {std::move(resources), {}};
}

std::vector<Resource> withIcon(std::vector<Resource> resources, std::vector<Resource> icon, std::uint32_t groupId) {
    std::erase_if(resources, [&](const Resource& r) {
        const bool image = r.type.name.empty() && r.type.id == rtIcon;
        const bool group = r.type.name.empty() && r.type.id == rtGroupIcon && r.name.name.empty() && r.name.id == groupId;
        return image || group;
    });
    for (auto& resource : icon) resources.push_back(std::move(resource));
    return resources;
}

}  // namespace zelt::pack
