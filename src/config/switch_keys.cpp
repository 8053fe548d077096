#include "config/switch_keys.h"

#include "base/text.h"

namespace zelt {

bool isSwitchOn(const SwitchKey& key, std::wstring_view text) {
    switch (key.rule) {
    case SwitchRule::ExactlyYes: return text == L"yes";
    case SwitchRule::YesInAnyCase: return equalsIgnoringCase(text, L"yes");
    case SwitchRule::ExactlyTrue: return text == L"true";
    case SwitchRule::ExactlyService: return text == L"service";
    case SwitchRule::ExactlyAny: return text == L"any";
    case SwitchRule::ExactlyClassic: return text == L"classic";
    }
    return false;
}

}  // namespace zelt
