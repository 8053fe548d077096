#include "config/plain/builtin_settings.h"

#include <algorithm>
#include <utility>

#include "base/plain/unicode.h"

namespace zelt {
namespace {

constexpr wchar_t byteOrderMark = 0xFEFF;

bool endsWithLineEnd(std::wstring_view text) { return text.ends_with(L'\n') || text.ends_with(L'\r'); }

bool isControlOrBlank(wchar_t c) { return static_cast<unsigned>(c) <= 0x20; }

// The name of a section header line, or nothing when the line is no header.
std::optional<std::wstring_view> sectionHeaderName(std::wstring_view line) {
    size_t end = line.size();
    while (end > 0 && isControlOrBlank(line[end - 1])) --end;
    if (end < 2 || line[end - 1] != L']') return std::nullopt;
    return line.substr(1, end - 2);
}

// A line as loadText sees it: leading blanks and control characters gone,
// and the byte-order mark of the first line.
std::wstring_view trimmedLine(std::wstring_view line, bool first) {
    if (first && !line.empty() && line.front() == byteOrderMark) line.remove_prefix(1);
    size_t start = 0;
    while (start < line.size() && isControlOrBlank(line[start])) ++start;
    return line.substr(start);
}

}  // namespace

void BuiltInSettings::loadText(std::wstring_view text) {
    sections_.clear();
    Section* current = nullptr;
    bool first = true;
    for (const TextLine& textLine : textLines(text)) {
        const std::wstring_view line = trimmedLine(textLine.text, std::exchange(first, false));
        if (line.empty()) continue;
        if (line.front() == L'[') {
            if (auto name = sectionHeaderName(line)) {
                current = &sections_.emplace_back(Section{std::wstring(*name), {}});
                continue;
            }
        }
        const size_t equals = line.find(L'=');
        if (current == nullptr || equals == std::wstring_view::npos) continue;
        current->entries.push_back({trimWideSpace(line.substr(0, equals)), trimWideSpace(line.substr(equals + 1))});
    }
}

std::optional<std::wstring> BuiltInSettings::find(std::wstring_view section, std::wstring_view key) const {
    const auto named = std::find_if(sections_.begin(), sections_.end(),
                                    [&](const Section& s) { return s.name == section; });
    if (named == sections_.end()) return std::nullopt;
    for (const Entry& entry : named->entries) {
        if (entry.key == key) return entry.value;
    }
    return std::nullopt;
}

std::uint32_t BuiltInSettings::readSignature(unsigned char (&signature)[4]) const {
    std::fill(std::begin(signature), std::end(signature), 0);
    return 1;
}

std::wstring BuiltInSettings::getString(std::wstring_view section, std::wstring_view key) const {
    return find(section, key).value_or(std::wstring());
}

TextList BuiltInSettings::sectionNames() const {
    TextList names;
    for (const Section& section : sections_) names.push_back(section.name);
    return names;
}

int BuiltInSettings::writeString(std::wstring_view section, std::wstring_view key, std::wstring_view value) {
    auto named = std::find_if(sections_.begin(), sections_.end(), [&](const Section& s) { return s.name == section; });
    if (named == sections_.end()) named = sections_.insert(sections_.end(), Section{std::wstring(section), {}});
    named->entries.push_back({std::wstring(key), std::wstring(value)});
    return 1;
}

std::wstring decodeSettingsText(std::string_view bytes) {
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) {
        return fromUtf16Le(bytes.substr(2));
    }
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return fromUtf8(bytes);
}

std::wstring withLeadingEntry(std::wstring_view text, std::wstring_view section, std::wstring_view key,
                              std::wstring_view value) {
    const std::wstring entry = std::wstring(key) + L"=" + std::wstring(value) + L"\r\n";
    std::wstring result(text);
    bool first = true;
    for (const TextLine& textLine : textLines(text)) {
        const std::wstring_view line = trimmedLine(textLine.text, std::exchange(first, false));
        const auto name = line.starts_with(L'[') ? sectionHeaderName(line) : std::nullopt;
        if (!name || *name != section) continue;
        // A header on the last line, without its line end, gets one.
        if (textLine.next == text.size() && !endsWithLineEnd(text)) return result + L"\r\n" + entry;
        return result.insert(textLine.next, entry);
    }
    // A last line without its line end would otherwise run into the header.
    if (!result.empty() && !endsWithLineEnd(result)) result += L"\r\n";
    return result + L"[" + std::wstring(section) + L"]\r\n" + entry;
}

}  // namespace zelt
