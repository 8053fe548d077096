#include "report/startup_report.h"

#include <vector>

#include "report/plain/report_text.h"
#include "win/environment.h"
#include "win/file_io.h"
#include "win/folders.h"
#include "win/random.h"

namespace zelt {
namespace {

constexpr std::wstring_view variableReference = L"%ZELT_DIAGNOSE%";
constexpr std::wstring_view besideSettings = L"1";
constexpr std::wstring_view reportSuffix = L"-report.txt";

// perUserSettingsPath with its extension replaced by suffix; empty without a
// path.
std::wstring besidePerUserSettings(const std::wstring& perUserSettingsPath, std::wstring_view suffix) {
    if (perUserSettingsPath.empty()) return {};
    const std::size_t dot = perUserSettingsPath.rfind(L'.');
    const std::size_t slash = perUserSettingsPath.rfind(L'\\');
    const bool hasExtension = dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash);
    return (hasExtension ? perUserSettingsPath.substr(0, dot) : perUserSettingsPath) + std::wstring(suffix);
}

// Twice `bytes` hexadecimal digits from the system's random number
// generator; empty when it gives none.
std::wstring randomHex(std::size_t bytes) {
    std::vector<unsigned char> random(bytes);
    if (!randomBytes(random)) return {};
    constexpr wchar_t digits[] = L"0123456789abcdef";
    std::wstring text;
    for (const unsigned char byte : random) {
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 0x0F]);
    }
    return text;
}

}  // namespace

StartupReport::StartupReport(bool readVariable) {
    if (!readVariable) return;
    const std::wstring reference(variableReference);
    const std::wstring value = expandedEnvironment(reference);
    if (value != reference) requested_ = value;
    enabled_ = !requested_.empty();
}

void StartupReport::restart() {
    enabled_ = true;
    lines_.clear();
    times_.clear();
}

void StartupReport::add(TextList lines) {
    for (std::wstring& line : lines) lines_.push_back(std::move(line));
}

StartupReport::Phase::Phase(StartupReport& report, std::wstring_view name) : report_(report), name_(name) {
    if (report_.enabled_) start_ = std::chrono::steady_clock::now();
}

StartupReport::Phase::~Phase() {
    if (report_.enabled_) report_.addTime(name_, start_);
}

void StartupReport::addTime(std::wstring_view name, std::chrono::steady_clock::time_point start) {
    times_.push_back(L"  " + std::wstring(name) + L": " + durationText(std::chrono::steady_clock::now() - start));
}

void StartupReport::beginHandOver(std::wstring_view name) {
    handOverName_ = name;
    handOverStart_ = std::chrono::steady_clock::now();
}

void StartupReport::endHandOver() {
    if (handOverName_.empty()) return;
    addTime(handOverName_, handOverStart_);
    handOverName_ = {};
}

std::wstring StartupReport::reportPath(const std::wstring& perUserSettingsPath) const {
    if (!requested_.empty() && requested_ != besideSettings) return requested_;
    return besidePerUserSettings(perUserSettingsPath, reportSuffix);
}

std::string StartupReport::text() const {
    TextList lines = lines_;
    if (!times_.empty()) {
        lines.push_back(L"");
        lines.push_back(L"Times of the phases:");
        lines.insert(lines.end(), times_.begin(), times_.end());
    }
    return reportFileText(lines);
}

bool StartupReport::write(const std::wstring& path) const {
    if (path.empty()) return false;
    ensureParentFolders(path);
    DWORD error = 0;
    return writeWholeFile(path, text(), FileCreation::Replace, error);
}

std::wstring StartupReport::writeToNewFile(const std::wstring& perUserSettingsPath) const {
    const std::string content = text();
    // A name already taken, by chance or on purpose, costs another draw.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::wstring random = randomHex(8);
        if (random.empty() || perUserSettingsPath.empty()) return {};
        const std::wstring path = besidePerUserSettings(perUserSettingsPath, L"-report-" + random + L".txt");
        if (attempt == 0) ensureParentFolders(path);
        DWORD error = 0;
        if (writeWholeFile(path, content, FileCreation::New, error)) return path;
        if (error != ERROR_FILE_EXISTS) return {};
    }
    return {};
}

}  // namespace zelt
