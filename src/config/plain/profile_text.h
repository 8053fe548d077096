#pragma once
// The text of an INI file read the way the Windows profile API reads it, so
// that a settings file can be read once and every key answered from memory
// with the very answer GetPrivateProfileStringW would give.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/plain/text.h"

namespace zelt {

// Whether two section or key names are the same name. The profile API
// ignores case by the system's own case table, which only the Windows side
// has; plain code and its tests pass a comparison of their own.
using NameComparison = bool (*)(std::wstring_view, std::wstring_view);

// Converts bytes in the system's ANSI code page to UTF-16.
using AnsiDecoder = std::wstring (*)(std::string_view);

// The text of a profile file's bytes: UTF-16 little-endian after the mark
// FF FE (an odd last byte dropped), anything else ANSI. Windows knows no
// other mark: a UTF-8 mark or a big-endian one is ANSI text like the rest.
std::wstring decodeProfileBytes(std::string_view bytes, AnsiDecoder decodeAnsi);

class ProfileText {
public:
    ProfileText(std::wstring_view text, NameComparison sameName);

    // The value as GetPrivateProfileStringW returns it with an empty default:
    // first matching section, first matching key in it, one pair of matching
    // quotes removed; empty when there is none.
    std::wstring getString(std::wstring_view section, std::wstring_view key) const;
    // The same value, or nothing when the file does not hold the key (a key
    // written with an empty value is held).
    std::optional<std::wstring> findString(std::wstring_view section, std::wstring_view key) const;
    // Every named section in file order, duplicates included.
    TextList sectionNames() const;

    // A section header or a key as it stands in the file, with its line
    // (counted from 1), for whoever points a reader at a line.
    struct Line {
        std::size_t number = 0;
        std::wstring section;
        std::wstring key;  // empty for the section's header
        std::wstring value;
    };
    std::vector<Line> lines() const;
    // The line of the entry that findString answers from; 0 when none.
    std::size_t lineOf(std::wstring_view section, std::wstring_view key) const;

private:
    struct Entry {
        std::wstring key;
        std::wstring value;
        bool hasValue;  // a line without "=" names a key that has no value
        std::size_t line = 0;
    };
    struct Section {
        std::wstring name;
        std::vector<Entry> entries;
        std::size_t line = 0;
    };

    void addLine(std::wstring_view line, std::size_t number);
    const Entry* findEntry(std::wstring_view section, std::wstring_view key) const;

    std::vector<Section> sections_;
    NameComparison sameName_;
};

}  // namespace zelt
