#include "core/diagnostics.h"

#include <windows.h>

#include "config/environment_expansion.h"
#include "config/parent_folders.h"
#include "core/report_text.h"
#include "win/unique_handle.h"

namespace zelt {
namespace {

constexpr std::wstring_view variableReference = L"%ZELT_DIAGNOSE%";
constexpr std::wstring_view besideSettings = L"1";
constexpr std::wstring_view reportSuffix = L"-report.txt";

}  // namespace

Diagnostics::Diagnostics() {
    const std::wstring reference(variableReference);
    const std::wstring value = expandedEnvironment(reference);
    if (value != reference) requested_ = value;
    enabled_ = !requested_.empty();
}

void Diagnostics::restart() {
    enabled_ = true;
    lines_.clear();
    times_.clear();
}

void Diagnostics::add(TextList lines) {
    for (std::wstring& line : lines) lines_.push_back(std::move(line));
}

Diagnostics::Phase::Phase(Diagnostics& report, std::wstring_view name) : report_(report), name_(name) {
    if (report_.enabled_) start_ = std::chrono::steady_clock::now();
}

Diagnostics::Phase::~Phase() {
    if (report_.enabled_) report_.addTime(name_, start_);
}

void Diagnostics::addTime(std::wstring_view name, std::chrono::steady_clock::time_point start) {
    times_.push_back(L"  " + std::wstring(name) + L": " + durationText(std::chrono::steady_clock::now() - start));
}

void Diagnostics::beginHandOver(std::wstring_view name) {
    handOverName_ = name;
    handOverStart_ = std::chrono::steady_clock::now();
}

void Diagnostics::endHandOver() {
    if (handOverName_.empty()) return;
    addTime(handOverName_, handOverStart_);
    handOverName_ = {};
}

std::wstring Diagnostics::reportPath(const std::wstring& perUserSettingsPath) const {
    if (!requested_.empty() && requested_ != besideSettings) return requested_;
    if (perUserSettingsPath.empty()) return {};
    const std::size_t dot = perUserSettingsPath.rfind(L'.');
    const std::size_t slash = perUserSettingsPath.rfind(L'\\');
    const bool hasExtension = dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash);
    return (hasExtension ? perUserSettingsPath.substr(0, dot) : perUserSettingsPath) + std::wstring(reportSuffix);
}

bool Diagnostics::write(const std::wstring& path) const {
    if (path.empty()) return false;
    TextList lines = lines_;
    if (!times_.empty()) {
        lines.push_back(L"");
        lines.push_back(L"Times of the phases:");
        lines.insert(lines.end(), times_.begin(), times_.end());
    }
    const std::string text = reportFileText(lines);
    ensureParentFolders(path);
    const UniqueHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                    nullptr));
    if (!file) return false;
    DWORD written = 0;
    return WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           written == text.size();
}

}  // namespace zelt
