// Where the per-user settings file lies, from the roaming folder, the product
// name and code of the settings and the executable's path, and where a
// paired launcher's settings file lies.
#include <algorithm>

#include "base/plain/lists.h"
#include "base/plain/path.h"
#include "config/plain/per_user_path.h"
#include "config/plain/settings_path.h"
#include "fuzz_support.h"

using namespace zelt;

namespace {

bool isSubsequence(std::wstring_view part, std::wstring_view text) {
    std::size_t at = 0;
    for (const wchar_t c : part) {
        at = text.find(c, at);
        if (at == std::wstring_view::npos) return false;
        ++at;
    }
    return true;
}

// One name Windows keeps as written: nothing it refuses or drops, and no step.
void checkNameLevel(std::wstring_view name) {
    fuzz::check(!name.empty() && name != L"." && name != L"..", "a level of its own");
    fuzz::check(std::none_of(name.begin(), name.end(), [](wchar_t c) {
                    return c < 0x20 || std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos;
                }),
                "no character a name cannot hold");
    fuzz::check(!name.ends_with(L'.') && !name.ends_with(L' '), "no dot or blank at the end");
}

void checkNamePart(const std::wstring& text) {
    const std::wstring part = perUserNamePart(text);
    checkNameLevel(part);
    // Characters are only removed, and "_" only put in front.
    fuzz::check(isSubsequence(part, text) || (part.starts_with(L'_') && isSubsequence(part.substr(1), text)),
                "characters only removed");
}

// Each level below the base one name, the folders the levels above the file,
// and the file under the base also as Windows resolves the path.
void checkUnderBase(const std::wstring& base, const PerUserSettingsPath& path) {
    if (base.empty()) {
        fuzz::check(path.file.empty() && path.folders.empty(), "no roaming folder, no file");
        return;
    }
    const std::wstring top = withTrailingBackslash(base);
    fuzz::check(path.file.starts_with(top), "the file under the base");
    TextList levels;
    splitList(path.file.substr(top.size()), L"\\", levels);
    fuzz::check(levels.size() >= 1 && levels.size() <= 3 && path.folders.size() == levels.size() - 1,
                "a folder for each level above the file");
    std::wstring folder = base;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        checkNameLevel(levels[i]);
        folder = withTrailingBackslash(folder) + levels[i];
        if (i < path.folders.size()) fuzz::check(path.folders[i] == folder, "the folders top first");
    }
    if (isAbsolutePath(base)) {
        fuzz::check(resolveDotSegments(path.file).starts_with(withTrailingBackslash(resolveDotSegments(base))),
                    "under the base as Windows resolves it");
    }
}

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

// Four lines: the roaming folder, product name, product code, executable path.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::wstring> texts = fuzz::fields(fuzz::wideText(data, size), 4);
    const std::wstring& base = texts[0];
    const std::wstring& productName = texts[1];
    const std::wstring& productCode = texts[2];
    const std::wstring& executable = texts[3];

    checkNamePart(productName);
    checkNamePart(productCode);
    const std::wstring file = perUserSettingsFileName(executable);
    checkNameLevel(file);
    fuzz::check(file.ends_with(L".ini"), "a file name ending in .ini");

    const PerUserSettingsPath path = composePerUserSettingsPath(base, productName, productCode, executable);
    checkUnderBase(base, path);
    fuzz::check(base.empty() || path.file.ends_with(L'\\' + file), "the file's own name");

    checkBeside(executable);
    return 0;
}
