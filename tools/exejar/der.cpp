#include "exejar/der.h"

#include <cstddef>

namespace zelt::exejar {
namespace {

// Deeper than any certificate nests; keeps hostile input off the stack.
constexpr int deepestNesting = 32;
constexpr std::uint8_t constructed = 0x20;
constexpr std::uint8_t highTagNumber = 0x1F;
constexpr std::uint8_t indefiniteLength = 0x80;

struct Extent {
    std::size_t header = 0;
    std::size_t content = 0;
    std::size_t trailer = 0;  // the end-of-contents octets of an indefinite length

    std::size_t total() const { return header + content + trailer; }
};

std::optional<Extent> measure(std::string_view bytes, int depth) {
    if (depth > deepestNesting || bytes.size() < 2) return std::nullopt;
    const auto tag = static_cast<std::uint8_t>(bytes[0]);
    const auto first = static_cast<std::uint8_t>(bytes[1]);
    if ((tag & highTagNumber) == highTagNumber) return std::nullopt;
    if (first == indefiniteLength) {
        if ((tag & constructed) == 0) return std::nullopt;
        for (std::size_t at = 2;;) {
            if (bytes.size() - at >= 2 && bytes[at] == 0 && bytes[at + 1] == 0) return Extent{2, at - 2, 2};
            const std::optional<Extent> child = measure(bytes.substr(at), depth + 1);
            if (!child) return std::nullopt;
            at += child->total();
        }
    }
    Extent extent{2, first, 0};
    if (first > indefiniteLength) {
        const std::size_t count = first & 0x7F;
        if (count > 4 || bytes.size() < 2 + count) return std::nullopt;
        extent.header = 2 + count;
        extent.content = 0;
        for (std::size_t i = 0; i < count; ++i) {
            extent.content = (extent.content << 8) | static_cast<std::uint8_t>(bytes[2 + i]);
        }
    }
    if (extent.content > bytes.size() - extent.header) return std::nullopt;
    return extent;
}

}  // namespace

std::optional<DerElement> DerReader::next() {
    const std::optional<Extent> extent = measure(rest_, 0);
    if (!extent) return std::nullopt;
    DerElement element{static_cast<std::uint8_t>(rest_[0]), rest_.substr(extent->header, extent->content),
                       rest_.substr(0, extent->total())};
    rest_.remove_prefix(extent->total());
    return element;
}

std::optional<DerElement> DerReader::nextIf(std::uint8_t tag) {
    if (rest_.empty() || static_cast<std::uint8_t>(rest_[0]) != tag) return std::nullopt;
    return next();
}

}  // namespace zelt::exejar
