// The start-up report's own steps: its heading, and writing it, also on
// demand from the runtime-not-found dialog.
#include "base/plain/console_text.h"
#include "core/launcher_app.h"
#include "win/console.h"
#include "win/module_path.h"
#include "win/shell_open.h"

namespace zelt {

HeadingFacts LauncherApp::headingFacts(const LaunchPlan& plan) const {
    const PerUserFiles& perUser = plan.perUser;
    return {.executable = plan.executable,
            .settingsFile = plan.settingsFile,
            .perUserSettingsFile = perUser.used ? perUser.own.file : L"",
            .noRoamingFolder = perUser.used && perUser.own.file.empty(),
            .perUserJrePath = perUser.holdsJrePath,
            .elevatedStart = elevatedStart_,
            .removedVariables = removedVariables_,
            .recentRestarts = restart_.recentRestarts()};
}

TextList LauncherApp::reportHeading(const HeadingFacts& facts) {
    return zelt::reportHeading(facts, instance_.reportLines());
}

void LauncherApp::writeReport(const LaunchPlan& plan) {
    // An elevated start writes the report only when the user asks for it,
    // into a file of its own; a Details click turns the report on, and the
    // launch may go on from there.
    if (report_.enabled() && !elevatedStart_) saveReport(report_, plan.perUser.own.file);
}

void LauncherApp::writeWaitingReport(const HeadingFacts& facts, const std::wstring& perUserFile) {
    if (!report_.enabled()) return;
    // A copy: the search, if it follows, notes the heading itself.
    StartupReport report = report_;
    report.note([&] { return reportHeading(facts); });
    saveReport(report, perUserFile);
}

void LauncherApp::saveReport(const StartupReport& report, const std::wstring& perUserFile) {
    const std::wstring path = report.reportPath(perUserFile);
    if (!report.write(path) || !console_ || reportPathTold_) return;
    // "1" puts it in the per-user folder, which nothing else shows: the
    // console says where, once, as the first write lands.
    reportPathTold_ = true;
    writeStandardError(consoleMessageLine(executableFileName(), L"Start-up report: " + path));
}

bool LauncherApp::showReportOnDemand(const LaunchPlan& plan, HWND owner) {
    // The search failed before, so running it again changes nothing but the
    // report, which now lists all it sees.
    report_.restart();
    searchRuntime(plan);
    const std::wstring& perUser = plan.perUser.own.file;
    // The per-user folder is the user's to fill: an elevated start writes
    // only a file of its own there, and shows it without a file association,
    // which is the user's to change and must not decide what runs with the
    // start's rights.
    if (elevatedStart_) {
        const std::wstring path = report_.writeToNewFile(perUser);
        return !path.empty() && openInSystemNotepad(path);
    }
    const std::wstring path = report_.reportPath(perUser);
    return report_.write(path) && openWithShell(owner, path);
}

}  // namespace zelt
