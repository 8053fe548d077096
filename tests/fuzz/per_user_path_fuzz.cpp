// Where the per-user settings file lies, from the APPDATA value, the product
// name and code of the settings and the executable's path, and where a
// paired launcher's settings file lies.
#include "config/per_user_settings.h"
#include "config/settings_path.h"
#include "fuzz_support.h"

using namespace zelt;

namespace {

void checkBeside(std::wstring_view executable) {
    std::wstring path = L"unchanged";
    const bool found = settingsPathBeside(executable, path);
    const std::size_t dot = executable.rfind(L'.');
    if (dot == std::wstring_view::npos) {
        fuzz::check(!found && path == L"unchanged", "no dot, no path");
        return;
    }
    fuzz::check(found && path == std::wstring(executable.substr(0, dot + 1)) + L"ini", "ini after the last dot");
    std::wstring pair;
    fuzz::check(pairSettingsFilePath(executable, pair) && pair == path, "the pair's file by the same rule");
}

}  // namespace

// Four lines: APPDATA, product name, product code, executable path.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::wstring> texts = fuzz::fields(fuzz::wideText(data, size), 4);
    const std::wstring& appData = texts[0];
    const std::wstring& productName = texts[1];
    const std::wstring& productCode = texts[2];
    const std::wstring& executable = texts[3];

    const std::wstring folder = productFolderName(productName);
    fuzz::check(folder.find_first_of(L"\\?\"|><:/*") == std::wstring::npos, "no character a name cannot hold");
    fuzz::check(folder.size() <= productName.size(), "characters only removed");

    const std::wstring file = perUserSettingsFileName(executable);
    fuzz::check(file.ends_with(L".ini") && file.find(L'\\') == std::wstring::npos, "a file name ending in .ini");

    const PerUserSettingsPath path = composePerUserSettingsPath(appData, productName, productCode, executable);
    fuzz::check(path.productFolder == appData + L'\\' + folder, "the product folder under APPDATA");
    fuzz::check(path.codeFolder == path.productFolder + L'\\' + productCode, "the code folder below it");
    fuzz::check(path.file == path.codeFolder + L'\\' + file, "the file in the code folder");

    checkBeside(executable);
    return 0;
}
