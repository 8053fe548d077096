#pragma once
// Small images and resources made by hand for the tests of zelt-pack.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelt::pack::test {

inline void put(std::string& bytes, std::size_t at, std::uint32_t value, int size) {
    if (bytes.size() < at + size) bytes.resize(at + size, '\0');
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline std::uint32_t get(std::string_view bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

inline void putText(std::string& bytes, std::u16string_view text) {
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    bytes.append(2, '\0');
}

struct TestSection {
    std::string name;
    std::uint32_t rva;
    std::string bytes;  // a multiple of 0x200
};

// A PE32+ image with these sections, in order, their raw data one after the
// other from 0x400; directory 2 names the ".rsrc" section, directory 5 the
// ".reloc" one.
inline std::string testImage(const std::vector<TestSection>& sections) {
    std::string image(0x400, '\0');
    image[0] = 'M';
    image[1] = 'Z';
    put(image, 60, 0x40, 4);
    image.replace(0x40, 4, std::string("PE\0\0", 4));
    put(image, 0x44, 0x8664, 2);
    put(image, 0x46, static_cast<std::uint32_t>(sections.size()), 2);
    put(image, 0x54, 240, 2);
    const std::size_t optional = 0x58;
    put(image, optional, 0x20B, 2);
    put(image, optional + 32, 0x1000, 4);
    put(image, optional + 36, 0x200, 4);
    put(image, optional + 60, 0x400, 4);
    put(image, optional + 108, 16, 4);
    std::uint32_t imageEnd = 0x1000;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const auto& s = sections[i];
        const std::size_t header = optional + 240 + i * 40;
        image.replace(header, s.name.size(), s.name);
        put(image, header + 8, static_cast<std::uint32_t>(s.bytes.size()), 4);
        put(image, header + 12, s.rva, 4);
        put(image, header + 16, static_cast<std::uint32_t>(s.bytes.size()), 4);
        put(image, header + 20, static_cast<std::uint32_t>(image.size()), 4);
        const std::size_t directory = s.name == ".rsrc" ? 2 : s.name == ".reloc" ? 5 : 0;
        if (directory != 0) {
            put(image, optional + 112 + directory * 8, s.rva, 4);
            put(image, optional + 112 + directory * 8 + 4, directory == 2 ? static_cast<std::uint32_t>(s.bytes.size()) : 12, 4);
        }
        image += s.bytes;
        imageEnd = s.rva + 0x1000;
    }
    put(image, optional + 56, imageEnd, 4);
    return image;
}

}  // namespace zelt::pack::test
