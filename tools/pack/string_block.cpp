#include "pack/string_block.h"

#include "base/plain/little_endian.h"

namespace zelt::pack {

StringBlock readStringBlock(std::string_view data) {
    StringBlock block;
    std::size_t at = 0;
    for (std::u16string& text : block) {
        if (!fits(data, at, 2)) break;
        const std::size_t length = readLittle(data, at, 2);
        at += 2;
        for (std::size_t c = 0; c < length && fits(data, at, 2); ++c, at += 2)
            text += static_cast<char16_t>(readLittle(data, at, 2));
    }
    return block;
}

std::string writeStringBlock(const StringBlock& block) {
    std::string data;
    for (const std::u16string& text : block) {
        const std::size_t at = data.size();
        data.resize(at + 2 + 2 * text.size());
        writeLittle(data, at, static_cast<std::uint32_t>(text.size()), 2);
        for (std::size_t c = 0; c < text.size(); ++c) writeLittle(data, at + 2 + 2 * c, text[c], 2);
    }
    return data;
}

}  // namespace zelt::pack
