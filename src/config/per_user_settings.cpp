#include "config/per_user_settings.h"

#include "config/settings_path.h"

#include <algorithm>

namespace zelt {

namespace {

constexpr std::wstring_view charactersNotInFileNames = L"\\?\"|><:/*";

}  // namespace

std::wstring productFolderName(std::wstring_view productName) {
    std::wstring folder(productName);
    std::erase_if(folder, [](wchar_t c) { return charactersNotInFileNames.find(c) != std::wstring_view::npos; });
    return folder;
}

std::wstring perUserSettingsFileName(std::wstring_view sourcePath) {
    const size_t slash = sourcePath.rfind(L'\\');
    std::wstring_view name = slash == std::wstring_view::npos ? sourcePath : sourcePath.substr(slash + 1);
    name = name.substr(0, name.rfind(L'.'));
    return std::wstring(name) + L".ini";
}

bool pairSettingsFilePath(std::wstring_view pairProduct, std::wstring& path) {
    return settingsPathBeside(pairProduct, path);
}

PerUserSettingsPath composePerUserSettingsPath(std::wstring_view appData, std::wstring_view productName,
                                               std::wstring_view productCode, std::wstring_view sourcePath) {
    PerUserSettingsPath path;
    path.productFolder = std::wstring(appData) + L'\\' + productFolderName(productName);
    path.codeFolder = path.productFolder + L'\\' + std::wstring(productCode);
    path.file = path.codeFolder + L'\\' + perUserSettingsFileName(sourcePath);
    return path;
}

}  // namespace zelt
