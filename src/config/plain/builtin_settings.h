#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/plain/settings_source.h"

namespace zelt {

// Settings parsed from an INI text held in memory. Names and keys may repeat;
// every lookup takes the first match, comparing exactly (case-sensitively).
class BuiltInSettings : public SettingsSource {
public:
    struct Entry {
        std::wstring key;
        std::wstring value;
    };
    struct Section {
        std::wstring name;
        std::vector<Entry> entries;
    };

    BuiltInSettings() = default;
    explicit BuiltInSettings(std::wstring_view text) { loadText(text); }

    // Replaces all sections by those of `text`. Lines end at CR LF, LF or CR,
    // as in a settings file (textLines); never fails on content.
    void loadText(std::wstring_view text);

    // The value when the key is present (possibly empty), nothing otherwise.
    std::optional<std::wstring> find(std::wstring_view section, std::wstring_view key) const;

    const std::vector<Section>& sections() const { return sections_; }

    std::uint32_t readSignature(unsigned char (&signature)[4]) const override;
    std::wstring getString(std::wstring_view section, std::wstring_view key) const override;
    TextList sectionNames() const override;
    int writeString(std::wstring_view section, std::wstring_view key, std::wstring_view value) override;
    bool removeStore() override { return true; }

private:
    std::vector<Section> sections_;
};

// Decodes the bytes of a built-in settings file: UTF-16 LE with its byte-order
// mark, otherwise UTF-8 (with or without mark). Malformed input never fails:
// bad UTF-8 becomes U+FFFD and an odd last UTF-16 byte is dropped. The result
// holds UTF-16 code units on every platform.
std::wstring decodeSettingsText(std::string_view bytes);

// `text` with the entry `key`=`value` first in its first section named
// `section`, or in that section added at the end when there is none, so that
// the built-in settings answer `value` for the key. Every other line stays
// as it is.
std::wstring withLeadingEntry(std::wstring_view text, std::wstring_view section, std::wstring_view key,
                              std::wstring_view value);

}  // namespace zelt
