#include "pack/version_record.h"

#include "base/plain/little_endian.h"
#include "pack/alignment.h"

namespace zelt::pack {

namespace {


constexpr std::size_t fixedInfoSize = 52;
constexpr int deepest = 8;

// The block at `at`, not reaching beyond `end`; `at` moves past it.
bool readBlock(std::string_view data, std::size_t at, std::size_t end, VersionBlock& block, int depth) {
    if (depth > deepest || at + 6 > end) return false;
    const std::size_t length = readLittle(data, at, 2);
    if (length < 6 || at + length > end) return false;
    const std::size_t blockEnd = at + length;
    block.valueLength = static_cast<std::uint16_t>(readLittle(data, at + 2, 2));
    block.type = static_cast<std::uint16_t>(readLittle(data, at + 4, 2));
    std::size_t next = at + 6;
    for (;;) {
        if (next + 2 > blockEnd) return false;
        const auto c = static_cast<char16_t>(readLittle(data, next, 2));
        next += 2;
        if (c == 0) break;
        block.key += c;
    }
    next = nextDword(next);
    std::size_t valueBytes = block.type == 1 ? std::size_t{block.valueLength} * 2 : block.valueLength;
    if (next > blockEnd) valueBytes = 0;
    valueBytes = std::min(valueBytes, blockEnd - std::min(next, blockEnd));
    if (block.type == 1) valueBytes -= valueBytes % 2;
    if (valueBytes > 0) block.value = std::string(data.substr(next, valueBytes));
    // A value cut short by its block is kept as read, with its length, so
    // that the block written back reads as the same block.
    block.valueLength = static_cast<std::uint16_t>(block.type == 1 ? valueBytes / 2 : valueBytes);
    next = nextDword(next + valueBytes);
    while (next + 6 <= blockEnd) {
        VersionBlock child;
        if (!readBlock(data, next, blockEnd, child, depth + 1)) return false;
        next = nextDword(next + readLittle(data, next, 2));
        block.children.push_back(std::move(child));
    }
    return true;
}

void writeBlock(std::string& out, const VersionBlock& block) {
    out.resize(nextDword(out.size()), '\0');
    const std::size_t at = out.size();
    out.resize(at + 6);
    writeLittle(out, at + 2, block.valueLength, 2);
    writeLittle(out, at + 4, block.type, 2);
    appendUtf16Le(out, block.key);
    out.append(2, '\0');
    if (!block.value.empty()) {
        out.resize(nextDword(out.size()), '\0');
        out += block.value;
    }
    for (const auto& child : block.children) writeBlock(out, child);
    writeLittle(out, at, static_cast<std::uint32_t>(out.size() - at), 2);
}

std::u16string textOf(const VersionBlock& block) {
    std::u16string text;
    for (std::size_t i = 0; i + 1 < block.value.size(); i += 2) {
        const auto c = static_cast<char16_t>(readLittle(block.value, i, 2));
        if (c == 0) break;
        text += c;
    }
    return text;
}

VersionBlock* firstStringTable(VersionBlock& record, bool create) {
    for (auto& child : record.children) {
        if (child.key == u"StringFileInfo") {
            if (!child.children.empty()) return &child.children.front();
            if (!create) return nullptr;
            child.children.push_back({u"040904b0", 1, 0, {}, {}});
            return &child.children.front();
        }
    }
    if (!create) return nullptr;
    VersionBlock info{u"StringFileInfo", 1, 0, {}, {}};
    info.children.push_back({u"040904b0", 1, 0, {}, {}});
    record.children.insert(record.children.begin(), std::move(info));
    return &record.children.front().children.front();
}

std::array<std::uint16_t, 4> numbersAt(const VersionBlock& record, std::size_t at) {
    if (record.value.size() < fixedInfoSize) return {};
    const std::uint32_t high = readLittle(record.value, at, 4);
    const std::uint32_t low = readLittle(record.value, at + 4, 4);
    return {static_cast<std::uint16_t>(high >> 16), static_cast<std::uint16_t>(high & 0xFFFF),
            static_cast<std::uint16_t>(low >> 16), static_cast<std::uint16_t>(low & 0xFFFF)};
}

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Where what follows the leading numbers begins (the text's size when
// nothing does), the numbers read into `numbers`; npos when the text does
// not begin with one to four numbers of at most 65535.
std::size_t qualifierStart(std::string_view text, std::array<std::uint16_t, 4>& numbers) {
    numbers = {};
    std::size_t at = 0;
    for (std::size_t count = 0;; ++at) {
        if (count == 4) return std::string_view::npos;
        std::uint32_t value = 0;
        const std::size_t start = at;
        for (; at < text.size() && isDigit(text[at]); ++at) {
            value = value * 10 + static_cast<std::uint32_t>(text[at] - '0');
            if (value > 65535) return std::string_view::npos;
        }
        if (at == start) return std::string_view::npos;
        numbers[count++] = static_cast<std::uint16_t>(value);
        // A dot before a digit goes on with the numbers; any other begins
        // the qualifier ("4.3.2.RELEASE").
        if (at + 1 >= text.size() || text[at] != '.' || !isDigit(text[at + 1])) return at;
    }
}

// Empty, or a qualifier as Maven, Gradle and semantic versions write one.
bool isQualifier(std::string_view text) {
    if (text.empty()) return true;
    const auto isSign = [](char c) { return c == '-' || c == '+' || c == '_' || c == '~'; };
    const bool begins = isLetter(text[0]) || isSign(text[0]) || (text[0] == '.' && text.size() > 1 && isLetter(text[1]));
    if (!begins) return false;
    for (const char c : text) {
        if (!isLetter(c) && !isDigit(c) && !isSign(c) && c != '.') return false;
    }
    return true;
}

}  // namespace

Outcome<VersionBlock> readVersionRecord(std::string_view data) {
    VersionBlock record;
    if (!readBlock(data, 0, data.size(), record, 0)) return Outcome<VersionBlock>::failure("its version record is malformed");
    if (record.key != u"VS_VERSION_INFO" || record.value.size() != fixedInfoSize)
        return Outcome<VersionBlock>::failure("its version record is not VS_VERSION_INFO");
    return {std::move(record), {}};
}

std::string writeVersionRecord(const VersionBlock& record) {
    std::string out;
    writeBlock(out, record);
    return out;
}

std::vector<std::pair<std::u16string, std::u16string>> versionStrings(const VersionBlock& record) {
    std::vector<std::pair<std::u16string, std::u16string>> strings;
    const VersionBlock* table = firstStringTable(const_cast<VersionBlock&>(record), false);
    if (table == nullptr) return strings;
    for (const auto& entry : table->children) strings.emplace_back(entry.key, textOf(entry));
    return strings;
}

void setVersionString(VersionBlock& record, std::u16string_view key, std::u16string_view value) {
    VersionBlock* table = firstStringTable(record, true);
    VersionBlock text{std::u16string(key), 1, static_cast<std::uint16_t>(value.size() + 1), {}, {}};
    appendUtf16Le(text.value, value);
    text.value.append(2, '\0');
    for (auto& entry : table->children) {
        if (entry.key == key) {
            entry = std::move(text);
            return;
        }
    }
    table->children.push_back(std::move(text));
}

void setVersionNumbers(VersionBlock& record, const std::array<std::uint16_t, 4>& n) {
    if (record.value.size() < fixedInfoSize) return;
    const std::uint32_t high = std::uint32_t{n[0]} << 16 | n[1];
    const std::uint32_t low = std::uint32_t{n[2]} << 16 | n[3];
    for (std::size_t at : {8u, 16u}) {
        writeLittle(record.value, at, high, 4);
        writeLittle(record.value, at + 4, low, 4);
    }
}

std::array<std::uint16_t, 4> fileVersionNumbers(const VersionBlock& record) { return numbersAt(record, 8); }
std::array<std::uint16_t, 4> productVersionNumbers(const VersionBlock& record) { return numbersAt(record, 16); }

bool parseVersionNumbers(std::string_view text, std::array<std::uint16_t, 4>& numbers) {
    return qualifierStart(text, numbers) == text.size();
}

bool parseQualifiedVersion(std::string_view text, std::array<std::uint16_t, 4>& numbers) {
    const std::size_t at = qualifierStart(text, numbers);
    return at != std::string_view::npos && isQualifier(text.substr(at));
}

}  // namespace zelt::pack
