#include "config/plain/settings_schema.h"

#include "base/plain/text.h"

namespace zelt {

std::wstring plusTwin(std::wstring_view section) { return std::wstring(section) + L"+"; }

std::wstring_view withoutPlus(std::wstring_view section) {
    if (section.ends_with(L'+')) section.remove_suffix(1);
    return section;
}

std::wstring perUserSection(const SettingKey& key) {
    return key.perUser == PerUserRole::Follows ? plusTwin(key.section) : std::wstring(key.section);
}

bool isKeyWord(const SettingKey& key, std::wstring_view text) {
    const KeyWord& word = key.word;
    if (word.word.empty()) return false;
    return word.anyCase ? equalsIgnoringCase(text, word.word) : text == word.word;
}

}  // namespace zelt
