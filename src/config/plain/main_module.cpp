#include "config/plain/main_module.h"

#include "base/plain/text.h"

namespace zelt {

std::optional<MainModule> mainModuleOf(std::wstring_view mainClassSetting) {
    const std::size_t slash = mainClassSetting.find(L'/');
    if (slash == std::wstring_view::npos || slash == 0) return std::nullopt;
    const std::wstring_view mainClass = mainClassSetting.substr(slash + 1);
    if (mainClass.find(L'/') != std::wstring_view::npos) return std::nullopt;
    if (!mainClass.empty() && mainClass.find(L'.') == std::wstring_view::npos) return std::nullopt;
    return MainModule{std::wstring(mainClassSetting.substr(0, slash)), std::wstring(mainClass)};
}

std::wstring programClassName(std::wstring_view name) { return replacedAll(std::wstring(name), L'/', L'.'); }

}  // namespace zelt
