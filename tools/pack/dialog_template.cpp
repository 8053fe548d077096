#include "pack/dialog_template.h"

#include <vector>

#include "base/plain/little_endian.h"
#include "pack/alignment.h"

namespace zelt::pack {

namespace {


constexpr std::size_t headerFixedSize = 26;
constexpr std::size_t itemFixedSize = 24;
constexpr std::uint32_t dsSetFont = 0x40;

// Moves `at` past a NUL-terminated text; false when it runs off the end.
bool skipText(std::string_view data, std::size_t& at) {
    for (;;) {
        if (!fits(data, at, 2)) return false;
        const std::uint32_t c = readLittle(data, at, 2);
        at += 2;
        if (c == 0) return true;
    }
}

// A text or a resource number (0xFFFF and the number) or nothing (0).
bool skipTextOrNumber(std::string_view data, std::size_t& at) {
    if (!fits(data, at, 2)) return false;
    const std::uint32_t first = readLittle(data, at, 2);
    if (first == 0) {
        at += 2;
        return true;
    }
    if (first == 0xFFFF) {
        at += 4;
        return fits(data, 0, at);
    }
    return skipText(data, at);
}

struct Item {
    std::uint32_t id = 0;
    std::size_t begin = 0, titleBegin = 0, titleEnd = 0, end = 0;
};

struct Layout {
    std::size_t headerEnd = 0;
    std::vector<Item> items;
};

std::optional<Layout> readLayout(std::string_view data) {
    if (!fits(data, 0, headerFixedSize) || readLittle(data, 0, 2) != 1 || readLittle(data, 2, 2) != 0xFFFF)
        return std::nullopt;
    const std::uint32_t style = readLittle(data, 12, 4);
    const std::size_t count = readLittle(data, 16, 2);
    std::size_t at = headerFixedSize;
    if (!skipTextOrNumber(data, at) || !skipTextOrNumber(data, at) || !skipText(data, at)) return std::nullopt;
    if ((style & dsSetFont) != 0) {
        at += 6;
        if (!skipText(data, at)) return std::nullopt;
    }
    Layout layout;
    layout.headerEnd = at;
    for (std::size_t i = 0; i < count; ++i) {
        Item item;
        item.begin = nextDword(at);
        if (!fits(data, item.begin, itemFixedSize)) return std::nullopt;
        item.id = readLittle(data, item.begin + 20, 4);
        at = item.begin + itemFixedSize;
        if (!skipTextOrNumber(data, at)) return std::nullopt;
        item.titleBegin = at;
        if (!skipTextOrNumber(data, at)) return std::nullopt;
        item.titleEnd = at;
        if (!fits(data, at, 2)) return std::nullopt;
        at += 2 + readLittle(data, at, 2);
        if (!fits(data, 0, at)) return std::nullopt;
        item.end = at;
        layout.items.push_back(item);
    }
    return layout;
}

}  // namespace

std::optional<std::u16string> controlText(std::string_view dialog, std::uint32_t id) {
    const auto layout = readLayout(dialog);
    if (!layout) return std::nullopt;
    for (const auto& item : layout->items) {
        if (item.id != id) continue;
        if (readLittle(dialog, item.titleBegin, 2) == 0xFFFF) return std::nullopt;
        std::u16string text;
        for (std::size_t at = item.titleBegin; at + 2 < item.titleEnd; at += 2) text += static_cast<char16_t>(readLittle(dialog, at, 2));
        return text;
    }
    return std::nullopt;
}

std::optional<std::string> withControlText(std::string_view dialog, std::uint32_t id, std::u16string_view text) {
    const auto layout = readLayout(dialog);
    if (!layout) return std::nullopt;
    bool found = false;
    std::string out(dialog.substr(0, layout->headerEnd));
    for (const auto& item : layout->items) {
        out.resize(nextDword(out.size()), '\0');
        if (item.id != id) {
            out += dialog.substr(item.begin, item.end - item.begin);
            continue;
        }
        found = true;
        out += dialog.substr(item.begin, item.titleBegin - item.begin);
        appendUtf16Le(out, text);
        out.append(2, '\0');
        out += dialog.substr(item.titleEnd, item.end - item.titleEnd);
    }
    if (!found) return std::nullopt;
    // What follows the last control (the compiler's padding) stays.
    const std::size_t last = layout->items.back().end;
    out += dialog.substr(last);
    return out;
}

}  // namespace zelt::pack
