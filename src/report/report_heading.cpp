#include "report/report_heading.h"

#include <windows.h>

#include <cstdio>

#include "config/settings_file.h"
#include "report/plain/report_text.h"
#include "win/directory_search.h"

namespace zelt {
namespace {

std::wstring localTimeText() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    wchar_t text[32] = {};
    std::swprintf(text, std::size(text), L"%04u-%02u-%02u %02u:%02u:%02u", now.wYear, now.wMonth, now.wDay, now.wHour,
                  now.wMinute, now.wSecond);
    return text;
}

// What became of a settings file, after its path; `read` when it was read.
std::wstring fileState(const std::wstring& path, std::wstring_view read) {
    if (!entryExists(path)) return L" (not present)";
    if (isTooLargeForSettings(path)) {
        return L" (larger than " + std::to_wstring(largestSettingsFile >> 20) + L" MB: read as empty)";
    }
    return std::wstring(read);
}

}  // namespace

TextList reportHeading(const HeadingFacts& facts, const TextList& more) {
    std::wstring perUserLine = L"Per-user settings file: " + settingText(facts.perUserSettingsFile);
    if (facts.elevatedStart) {
        perUserLine = L"Per-user settings file: not read by an elevated start";
    } else if (facts.noRoamingFolder) {
        perUserLine = L"Per-user settings file: none (APPDATA is not set and Windows names no roaming "
                      L"application-data folder)";
    } else if (!facts.perUserSettingsFile.empty()) {
        perUserLine += fileState(facts.perUserSettingsFile, facts.perUserJrePath
                                                                ? L" (present: its JRE Path is the one used)"
                                                                : L" (present, without a JRE Path)");
    }
    TextList heading = {
        L"Zelt start-up report, " + localTimeText(),
        L"Executable: " + facts.executable,
        L"Settings file: " + facts.settingsFile + fileState(facts.settingsFile, L""),
        perUserLine,
    };
    if (!facts.removedVariables.empty()) {
        std::wstring names;
        for (const std::wstring& name : facts.removedVariables) names += (names.empty() ? L"" : L", ") + name;
        heading.push_back(L"Removed from the environment, as in every elevated start: " + names);
    }
    if (facts.recentRestarts != 0) {
        heading.push_back(L"Restarted by its program: restart " + std::to_wstring(facts.recentRestarts) +
                          L" within the last minute");
    }
    heading.insert(heading.end(), more.begin(), more.end());
    heading.emplace_back();
    return heading;
}

}  // namespace zelt
