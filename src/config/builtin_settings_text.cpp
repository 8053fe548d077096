#include "config/builtin_settings_text.h"

#include <windows.h>

#include "config/builtin_settings.h"
#include "resource_ids.h"

namespace zelt {

std::wstring builtInSettingsText() {
    const HMODULE module = GetModuleHandleW(nullptr);
    const HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(IDR_BUILTIN_SETTINGS), MAKEINTRESOURCEW(RT_ZELT_SETTINGS));
    if (resource == nullptr) return {};
    const HGLOBAL loaded = LoadResource(module, resource);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (bytes == nullptr) return {};
    return decodeSettingsText(std::string_view(static_cast<const char*>(bytes), SizeofResource(module, resource)));
}

}  // namespace zelt
