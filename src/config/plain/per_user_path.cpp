#include "config/plain/per_user_path.h"

#include <algorithm>

namespace zelt {

namespace {

constexpr std::wstring_view charactersNotInNames = L"\\/:*?\"<>|";

bool isNotInNames(wchar_t c) { return c < 0x20 || charactersNotInNames.find(c) != std::wstring_view::npos; }

bool isDeviceDigit(wchar_t c) { return (c >= L'0' && c <= L'9') || c == L'\u00B9' || c == L'\u00B2' || c == L'\u00B3'; }

// Windows opens the device for such a name in any folder, also with an
// extension and with blanks before it.
bool isDeviceName(std::wstring_view name) {
    std::wstring_view stem = name.substr(0, name.find(L'.'));
    while (!stem.empty() && stem.back() == L' ') stem.remove_suffix(1);
    for (std::wstring_view device : {L"CON", L"PRN", L"AUX", L"NUL"}) {
        if (equalsIgnoringCase(stem, device)) return true;
    }
    if (stem.size() != 4 || !isDeviceDigit(stem[3])) return false;
    return equalsIgnoringCase(stem.substr(0, 3), L"COM") || equalsIgnoringCase(stem.substr(0, 3), L"LPT");
}

// Adds "\" and the part, unless path already ends with "\".
void appendLevel(std::wstring& path, std::wstring_view part) {
    if (!path.ends_with(L'\\')) path += L'\\';
    path += part;
}

}  // namespace

std::wstring perUserNamePart(std::wstring_view text) {
    std::wstring part(text);
    std::erase_if(part, isNotInNames);
    while (!part.empty() && (part.back() == L'.' || part.back() == L' ')) part.pop_back();
    if (part.empty()) return L"_";
    return isDeviceName(part) ? L"_" + part : part;
}

std::wstring perUserSettingsFileName(std::wstring_view sourcePath) {
    const size_t slash = sourcePath.find_last_of(L"\\/");
    std::wstring_view name = slash == std::wstring_view::npos ? sourcePath : sourcePath.substr(slash + 1);
    name = name.substr(0, name.rfind(L'.'));
    return perUserNamePart(std::wstring(name) + L".ini");
}

PerUserSettingsPath composePerUserSettingsPath(std::wstring_view base, std::wstring_view productName,
                                               std::wstring_view productCode, std::wstring_view sourcePath) {
    PerUserSettingsPath path;
    if (base.empty()) return path;
    std::wstring folder(base);
    for (std::wstring_view setting : {productName, productCode}) {
        if (setting.empty()) continue;
        appendLevel(folder, perUserNamePart(setting));
        path.folders.push_back(folder);
    }
    path.file = folder;
    appendLevel(path.file, perUserSettingsFileName(sourcePath));
    return path;
}

TextList composeClassDataFolders(std::wstring_view base, std::wstring_view productName, std::wstring_view productCode,
                                 std::wstring_view sourcePath) {
    if (base.empty()) return {};
    PerUserSettingsPath path = composePerUserSettingsPath(base, productName, productCode, sourcePath);
    std::wstring folder = path.folders.empty() ? std::wstring(base) : path.folders.back();
    appendLevel(folder, L"Class Data");
    path.folders.push_back(folder);
    std::wstring name = perUserSettingsFileName(sourcePath);
    appendLevel(folder, perUserNamePart(name.substr(0, name.size() - 4)));  // without ".ini"
    path.folders.push_back(folder);
    return std::move(path.folders);
}

std::wstring perUserFileBeside(const PerUserSettingsPath& path, std::wstring_view sourcePath) {
    if (path.file.empty()) return {};
    // No name part holds a backslash: the last one ends the folder.
    return path.file.substr(0, path.file.rfind(L'\\') + 1) + perUserSettingsFileName(sourcePath);
}

}  // namespace zelt
