#include "config/plain/profile_text.h"

#include <algorithm>

#include "base/plain/unicode.h"

namespace zelt {
namespace {

// The blanks stripped around names and values: ASCII white space and the DOS
// end of file mark (Ctrl+Z) that old files carry; no-break and other Unicode
// spaces stay.
bool isProfileBlank(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r') || c == 0x1A; }

std::wstring_view trimmedBlanks(std::wstring_view text) {
    while (!text.empty() && isProfileBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isProfileBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Names and values reach their reader as zero-terminated strings, so a NUL
// in the file ends them there.
std::wstring untilNul(std::wstring_view text) { return std::wstring(text.substr(0, text.find(L'\0'))); }

std::wstring withoutQuotes(const std::wstring& value) {
    if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// The profile API strips only spaces from the names it is asked for.
std::wstring_view trimmedSpaces(std::wstring_view name) {
    while (!name.empty() && name.front() == L' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == L' ') name.remove_suffix(1);
    return name;
}

}  // namespace

std::wstring decodeProfileBytes(std::string_view bytes, AnsiDecoder decodeAnsi) {
    if (!bytes.starts_with("\xFF\xFE")) return decodeAnsi(bytes);
    return fromUtf16Le(bytes.substr(2));
}

ProfileText::ProfileText(std::wstring_view text, NameComparison sameName) : sameName_(sameName) {
    const std::vector<TextLine> lines = textLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) addLine(lines[i].text, i + 1);
}

void ProfileText::addLine(std::wstring_view line, std::size_t number) {
    line = trimmedBlanks(line);
    if (line.empty() || line.front() == L';') return;
    if (line.front() == L'[') {
        // The name ends at the first "]", or at the end of the line when
        // there is none; anything after the "]" is ignored.
        const std::wstring_view name = line.substr(1, line.find(L']') - 1);
        sections_.push_back(Section{untilNul(trimmedBlanks(name)), {}, number});
        return;
    }
    // Lines before the first section belong to none.
    if (sections_.empty()) return;
    const std::size_t equals = line.find(L'=');
    Entry entry{untilNul(trimmedBlanks(line.substr(0, equals))), {}, equals != std::wstring_view::npos, number};
    if (entry.hasValue) entry.value = untilNul(trimmedBlanks(line.substr(equals + 1)));
    sections_.back().entries.push_back(std::move(entry));
}

std::wstring ProfileText::getString(std::wstring_view section, std::wstring_view key) const {
    return findString(section, key).value_or(std::wstring());
}

const ProfileText::Entry* ProfileText::findEntry(std::wstring_view section, std::wstring_view key) const {
    section = trimmedSpaces(section);
    key = trimmedSpaces(key);
    if (key.empty()) return nullptr;
    const auto named = std::find_if(sections_.begin(), sections_.end(),
                                    [&](const Section& candidate) { return sameName_(candidate.name, section); });
    if (named == sections_.end()) return nullptr;
    const auto entry = std::find_if(named->entries.begin(), named->entries.end(),
                                    [&](const Entry& candidate) { return sameName_(candidate.key, key); });
    if (entry == named->entries.end() || !entry->hasValue) return nullptr;
    return &*entry;
}

std::optional<std::wstring> ProfileText::findString(std::wstring_view section, std::wstring_view key) const {
    const Entry* entry = findEntry(section, key);
    if (entry == nullptr) return std::nullopt;
    return withoutQuotes(entry->value);
}

std::size_t ProfileText::lineOf(std::wstring_view section, std::wstring_view key) const {
    const Entry* entry = findEntry(section, key);
    return entry == nullptr ? 0 : entry->line;
}

std::vector<ProfileText::Line> ProfileText::lines() const {
    std::vector<Line> lines;
    for (const Section& section : sections_) {
        lines.push_back(Line{section.line, section.name, {}, {}});
        for (const Entry& entry : section.entries) {
            lines.push_back(Line{entry.line, section.name, entry.key, withoutQuotes(entry.value)});
        }
    }
    return lines;
}

TextList ProfileText::sectionNames() const {
    TextList names;
    for (const Section& section : sections_) {
        if (!section.name.empty()) names.push_back(section.name);
    }
    return names;
}

}  // namespace zelt
