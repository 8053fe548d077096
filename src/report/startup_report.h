#pragma once
// The start-up report: with ZELT_DIAGNOSE set, the steps of a launch note
// here what they saw and why they decided as they did, and the report is
// written as a UTF-8 text file. Unset, nothing is collected: every note is
// a lambda that is only called when the report is on.
#include <chrono>
#include <string>
#include <string_view>

#include "base/plain/text.h"

namespace zelt {

class StartupReport {
public:
    // Reads ZELT_DIAGNOSE when readVariable is true: a file path, or "1" for
    // the file beside the per-user settings file. Unset, empty or not read,
    // the report stays off until restart.
    explicit StartupReport(bool readVariable);

    bool enabled() const { return enabled_; }

    // Turns the report on for a report written on demand, dropping what
    // was noted so far.
    void restart();

    // Adds the line that makeLine returns, or the lines of a TextList.
    template <typename MakeLine>
    void note(MakeLine&& makeLine) {
        if (enabled_) [[unlikely]] addMade(makeLine);
    }

    // Measures a phase from its creation to its end; the time is noted then.
    class Phase {
    public:
        Phase(StartupReport& report, std::wstring_view name);
        Phase(const Phase&) = delete;
        Phase& operator=(const Phase&) = delete;
        ~Phase();

    private:
        StartupReport& report_;
        std::wstring_view name_;
        std::chrono::steady_clock::time_point start_;
    };
    Phase phase(std::wstring_view name) { return Phase(*this, name); }

    // A phase that begins on one thread and ends on another (a thread's
    // start): handOver marks its beginning, takeOver notes its time. One at
    // a time; a takeOver without a handOver notes nothing.
    void handOver(std::wstring_view name) {
        if (enabled_) [[unlikely]] beginHandOver(name);
    }
    void takeOver() {
        if (enabled_) [[unlikely]] endHandOver();
    }

    // The file the report goes to: the path of ZELT_DIAGNOSE, or beside
    // perUserSettingsPath ("...\MyApp.ini" gives "...\MyApp-report.txt")
    // when it is "1" or the report was started on demand.
    std::wstring reportPath(const std::wstring& perUserSettingsPath) const;

    // Writes everything noted so far, with the phase times, to the file.
    // False when it could not be written.
    bool write(const std::wstring& path) const;

    // Writes the same into a new file of a random name beside
    // perUserSettingsPath ("...\MyApp.ini" gives "...\MyApp-report-<16 hex
    // digits>.txt"), created only if nothing of that name exists, so that
    // nothing planted there (a file, a link) is followed or overwritten. Its
    // path; empty when it could not be written.
    std::wstring writeToNewFile(const std::wstring& perUserSettingsPath) const;

private:
    // Cold and out of line, so that the text a note builds stays out of the
    // pages a launch without the report runs through.
    template <typename MakeLine>
    [[gnu::cold, gnu::noinline]] void addMade(MakeLine& makeLine) {
        add(makeLine());
    }
    [[gnu::cold]] void beginHandOver(std::wstring_view name);
    [[gnu::cold]] void endHandOver();
    void addTime(std::wstring_view name, std::chrono::steady_clock::time_point start);
    void add(std::wstring line) { lines_.push_back(std::move(line)); }
    void add(TextList lines);
    // The report's text, with the phase times.
    std::string text() const;

    bool enabled_ = false;
    std::wstring requested_;  // the value of ZELT_DIAGNOSE
    TextList lines_;
    TextList times_;
    std::wstring_view handOverName_;
    std::chrono::steady_clock::time_point handOverStart_;
};

}  // namespace zelt
