// The start-up report's own steps: its heading, and writing it, also on
// demand from the runtime-not-found dialog.
#include <cstdio>

#include "config/settings_file.h"
#include "core/launcher_app.h"
#include "core/report_text.h"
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

TextList LauncherApp::reportHeading() {
    std::wstring executable;
    std::wstring settingsFile;
    executablePath(executable);
    settingsFilePath(settingsFile);
    const std::wstring perUser = settings_.isService ? std::wstring() : ownPerUserSettingsPath(false);
    std::wstring perUserLine = L"Per-user settings file: " + settingText(perUser);
    if (!perUser.empty()) perUserLine += fileState(perUser, L" (present: its JRE Path is the one used)");
    return {
        L"Zelt start-up report, " + localTimeText(),
        L"Executable: " + executable,
        L"Settings file: " + settingsFile + fileState(settingsFile, L""),
        perUserLine,
        L"",
    };
}

void LauncherApp::writeReport() {
    if (report_.enabled()) report_.write(report_.reportPath(ownPerUserSettingsPath(false)));
}

std::wstring LauncherApp::writeReportOnDemand() {
    // The search failed before, so running it again changes nothing; the
    // results are kept all the same.
    const std::wstring library = jvmLibraryPath_;
    const bool handOver = handOverToPair_;
    report_.restart();
    searchRuntime();
    jvmLibraryPath_ = library;
    handOverToPair_ = handOver;
    const std::wstring path = report_.reportPath(ownPerUserSettingsPath(false));
    return report_.write(path) ? path : std::wstring();
}

}  // namespace zelt
