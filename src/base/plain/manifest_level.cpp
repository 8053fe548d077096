#include "base/plain/manifest_level.h"

namespace zelt {

namespace {

constexpr std::string_view xmlSpace = " \t\r\n";

bool isNameEnd(char c) { return xmlSpace.find(c) != std::string_view::npos || c == '/' || c == '>' || c == '='; }

// A name without its namespace prefix ("asmv3:trustInfo" is trustInfo).
std::string_view localName(std::string_view name) {
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

class TagReader {
public:
    TagReader(std::string_view text, std::size_t at) : text_(text), at_(at) {}

    std::string_view name() {
        const std::size_t start = at_;
        while (at_ < text_.size() && !isNameEnd(text_[at_])) ++at_;
        return text_.substr(start, at_ - start);
    }

    void skipSpace() {
        while (at_ < text_.size() && xmlSpace.find(text_[at_]) != std::string_view::npos) ++at_;
    }

    // The next attribute's name and quoted value; nothing at the tag's end
    // or where the text is no attribute.
    std::optional<std::pair<std::string_view, ExecutionLevelValue>> attribute() {
        skipSpace();
        const std::string_view attributeName = name();
        if (attributeName.empty()) return std::nullopt;
        skipSpace();
        if (at_ >= text_.size() || text_[at_] != '=') return std::nullopt;
        ++at_;
        skipSpace();
        if (at_ >= text_.size() || (text_[at_] != '"' && text_[at_] != '\'')) return std::nullopt;
        const char quote = text_[at_++];
        const std::size_t end = text_.find(quote, at_);
        if (end == std::string_view::npos) return std::nullopt;
        const ExecutionLevelValue value{at_, text_.substr(at_, end - at_)};
        at_ = end + 1;
        return std::pair{attributeName, value};
    }

private:
    std::string_view text_;
    std::size_t at_;
};

}  // namespace

std::optional<ExecutionLevelValue> requestedExecutionLevel(std::string_view manifest) {
    std::size_t at = 0;
    while ((at = manifest.find('<', at)) != std::string_view::npos) {
        if (manifest.substr(at, 4) == "<!--") {
            // A comment may quote an element; it asks Windows for nothing.
            const std::size_t end = manifest.find("-->", at + 4);
            if (end == std::string_view::npos) return std::nullopt;
            at = end + 3;
            continue;
        }
        TagReader tag(manifest, at + 1);
        ++at;
        if (localName(tag.name()) != "requestedExecutionLevel") continue;
        while (const auto attribute = tag.attribute()) {
            if (localName(attribute->first) == "level") return attribute->second;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

bool manifestAsksForElevation(std::string_view manifest) {
    const auto level = requestedExecutionLevel(manifest);
    return level && (level->value == "highestAvailable" || level->value == "requireAdministrator");
}

std::optional<std::string> manifestWithExecutionLevel(std::string_view manifest, std::string_view level) {
    const auto current = requestedExecutionLevel(manifest);
    if (!current) return std::nullopt;
    std::string written(manifest.substr(0, current->at));
    written += level;
    written += manifest.substr(current->at + current->value.size());
    return written;
}

}  // namespace zelt
