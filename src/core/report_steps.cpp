// The start-up report's own steps: its heading, and writing it, also on
// demand from the runtime-not-found dialog.
#include <cstdio>

#include "config/settings_file.h"
#include "core/launcher_app.h"
#include "report/report_text.h"
#include "win/directory_search.h"
#include "win/shell_open.h"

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
    const std::wstring perUser =
        settings_.isService || elevatedStart_ ? std::wstring() : ownPerUserSettingsPath(false);
    std::wstring perUserLine = L"Per-user settings file: " + settingText(perUser);
    if (elevatedStart_) {
        perUserLine = L"Per-user settings file: not read by an elevated start";
    } else if (!perUser.empty()) {
        perUserLine += fileState(perUser, L" (present: its JRE Path is the one used)");
    }
    TextList heading = {
        L"Zelt start-up report, " + localTimeText(),
        L"Executable: " + executable,
        L"Settings file: " + settingsFile + fileState(settingsFile, L""),
        perUserLine,
    };
    heading.insert(heading.end(), instance_.reportLines().begin(), instance_.reportLines().end());
    heading.emplace_back();
    return heading;
}

void LauncherApp::writeReport() {
    // An elevated start writes the report only when the user asks for it,
    // into a file of its own; a Details click turns the report on, and the
    // launch may go on from there.
    if (report_.enabled() && !elevatedStart_) report_.write(report_.reportPath(ownPerUserSettingsPath(false)));
}

void LauncherApp::writeWaitingReport() {
    if (!report_.enabled()) return;
    // A copy: the search, if it follows, notes the heading itself.
    StartupReport report = report_;
    report.note([&] { return reportHeading(); });
    report.write(report.reportPath(ownPerUserSettingsPath(false)));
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
    const std::wstring perUser = ownPerUserSettingsPath(false);
    // The per-user folder is the user's to fill: an elevated start writes
    // only a file of its own there.
    if (elevatedStart_) return report_.writeToNewFile(perUser);
    const std::wstring path = report_.reportPath(perUser);
    return report_.write(path) ? path : std::wstring();
}

bool LauncherApp::showReportOnDemand(HWND owner) {
    const std::wstring path = writeReportOnDemand();
    if (path.empty()) return false;
    // A file association is the user's to change; an elevated start must not
    // let it decide what runs with its rights.
    return elevatedStart_ ? openInSystemNotepad(path) : openWithShell(owner, path);
}

}  // namespace zelt
