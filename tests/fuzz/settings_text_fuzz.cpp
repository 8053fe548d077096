// The built-in settings: the bytes of the file decoded (UTF-16 LE with its
// mark, otherwise UTF-8), then read as INI text.
#include <algorithm>
#include <set>

#include "config/plain/builtin_settings.h"
#include "config/plain/settings_layers.h"
#include "config/plain/settings_schema.h"
#include "config/plain/source_flags.h"
#include "base/plain/text.h"
#include "fuzz_support.h"
#include "jre/plain/jvm_library_choice.h"

using namespace zelt;

namespace {

constexpr wchar_t replacementCharacter = 0xFFFD;

bool isHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// UTF-8 of well-formed UTF-16; false for a lone surrogate.
bool encodeUtf8(std::wstring_view text, std::string& bytes) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = static_cast<char32_t>(text[i]);
        if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(text[++i]) - 0xDC00);
        } else if (isHighSurrogate(text[i]) || isLowSurrogate(text[i])) {
            return false;
        }
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if (c < 0x800) {
            bytes += static_cast<char>(0xC0 | (c >> 6));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            bytes += static_cast<char>(0xE0 | (c >> 12));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            bytes += static_cast<char>(0xF0 | (c >> 18));
            bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return true;
}

void checkUtf16(std::string_view body, const std::wstring& text) {
    fuzz::check(text.size() == body.size() / 2, "an odd last byte is dropped, nothing else");
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned unit = static_cast<unsigned char>(body[2 * i]) | static_cast<unsigned char>(body[2 * i + 1]) << 8;
        fuzz::check(static_cast<unsigned>(text[i]) == unit, "UTF-16 units kept as they are");
    }
}

void checkUtf8(std::string_view body, const std::wstring& text) {
    fuzz::check(text.size() <= body.size(), "never more units than bytes");
    std::string again;
    fuzz::check(encodeUtf8(text, again), "UTF-8 decodes into well-formed UTF-16");
    // Without a replacement the input was good UTF-8 and comes back whole.
    if (text.find(replacementCharacter) == std::wstring::npos) fuzz::check(again == body, "UTF-8 round trip");
}

bool isTrimmed(std::wstring_view text) {
    return text.empty() || (!isWideSpace(text.front()) && !isWideSpace(text.back()));
}

// The switch and choice words compare against fixed words only: any value
// turns a switch on only when it is that word, and a provider or type that is
// no known word changes nothing.
void checkWords(std::wstring_view value) {
    for (const SettingKey& key : settingKeys) {
        if (isKeyWord(key, value)) fuzz::check(equalsIgnoringCase(value, L"yes") || equalsIgnoringCase(value, L"no") ||
                                                   value == L"true" || value == L"service" || value == L"any" ||
                                                   value == L"classic",
                                               "only the switch words");
    }
    VendorFlags vendors;
    applyVmProvider(value, vendors);
    RuntimeSourceFlags sources;
    applyJvmSource(value, sources);
    if (value.size() > 13) {
        fuzz::check(vendors == VendorFlags{}, "no provider word that long");
        fuzz::check(sources == RuntimeSourceFlags{false, false, false}, "an unknown source searches nothing");
    }
    if (jvmTypeFromSetting(value) != JvmType::Default) fuzz::check(value == L"server" || value == L"favor_server", "types");
    fuzz::check(layeredValue({std::wstring(value), {}, {}}).value == value, "a built-in value alone stays");
    fuzz::check(layeredValue({L"built-in", std::wstring(value), L"plus"}).value ==
                    (value.empty() ? L"built-in plus" : std::wstring(value)),
                "a file value wins, else the + value extends");
}

bool spansLines(std::wstring_view text) { return text.find_first_of(L"\r\n") != std::wstring_view::npos; }

// The text with every line end, CR LF, LF or CR, written as `lineEnd`.
std::wstring withLineEnds(std::wstring_view text, std::wstring_view lineEnd) {
    std::wstring written;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'\r' && text[i] != L'\n') {
            written += text[i];
            continue;
        }
        written += lineEnd;
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
    }
    return written;
}

bool sameSettings(const BuiltInSettings& a, const BuiltInSettings& b) {
    if (a.sections().size() != b.sections().size()) return false;
    for (std::size_t i = 0; i < a.sections().size(); ++i) {
        const auto& x = a.sections()[i];
        const auto& y = b.sections()[i];
        if (x.name != y.name || x.entries.size() != y.entries.size()) return false;
        for (std::size_t j = 0; j < x.entries.size(); ++j) {
            if (x.entries[j].key != y.entries[j].key || x.entries[j].value != y.entries[j].value) return false;
        }
    }
    return true;
}

void checkSettings(const std::wstring& text) {
    BuiltInSettings settings(text);
    const std::size_t lineEnds = static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](wchar_t c) {
        return c == L'\r' || c == L'\n';
    }));
    fuzz::check(settings.sections().size() <= lineEnds + 1, "at most one section a line");
    // Saved on Windows, Linux or an old Mac, the same settings.
    fuzz::check(sameSettings(settings, BuiltInSettings(withLineEnds(text, L"\r\n"))), "LF and CR end lines as CR LF does");
    fuzz::check(sameSettings(settings, BuiltInSettings(withLineEnds(text, L"\n"))), "CR LF and CR end lines as LF does");
    std::set<std::wstring> names;
    for (const BuiltInSettings::Section& section : settings.sections()) {
        fuzz::check(!spansLines(section.name), "a name never spans lines");
        // Only the first section of a name, and in it the first entry of a
        // key, ever answers.
        const bool firstOfName = names.insert(section.name).second;
        std::set<std::wstring> keys;
        for (const BuiltInSettings::Entry& entry : section.entries) {
            fuzz::check(isTrimmed(entry.key) && isTrimmed(entry.value), "keys and values trimmed");
            fuzz::check(entry.key.find(L'=') == std::wstring::npos, "a key ends at the first =");
            fuzz::check(!spansLines(entry.key) && !spansLines(entry.value), "an entry never spans lines");
            checkWords(entry.value);
            if (firstOfName && keys.insert(entry.key).second) {
                fuzz::check(settings.getString(section.name, entry.key) == entry.value, "the first match answers");
            }
        }
    }
}

// An entry put first in a section (as for an exe that runs its jar) is the
// one answered, and only its own line is new: everything else reads as before.
void checkLeadingEntry(const std::wstring& text, const BuiltInSettings& before) {
    constexpr std::wstring_view section = L"Application";
    constexpr std::wstring_view key = L"Embedded Jar";
    const std::wstring written = withLeadingEntry(text, section, key, L"yes");
    const BuiltInSettings after(written);
    fuzz::check(after.find(section, key) == L"yes", "the entry put first answers");
    fuzz::check(written.size() > text.size(), "the entry is added");
    std::size_t same = 0;
    while (same < text.size() && written[same] == text[same]) ++same;
    fuzz::check(written.compare(same + written.size() - text.size(), std::wstring::npos, text, same) == 0,
                "the text is kept around one insertion");
    for (const BuiltInSettings::Section& named : before.sections()) {
        for (const BuiltInSettings::Entry& entry : named.entries) {
            if (named.name == section && entry.key == key) continue;
            fuzz::check(after.find(named.name, entry.key) == before.find(named.name, entry.key), "other entries read as before");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::wstring text = decodeSettingsText(bytes);
    if (bytes.starts_with("\xFF\xFE")) {
        checkUtf16(bytes.substr(2), text);
    } else {
        checkUtf8(bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes, text);
    }
    checkSettings(text);
    checkLeadingEntry(text, BuiltInSettings(text));
    return 0;
}
