#include "core/diagnostics.h"

#include <windows.h>
// RtlGenRandom, after windows.h.
#include <ntsecapi.h>

#include <vector>

#include "config/environment_expansion.h"
#include "config/parent_folders.h"
#include "core/report_text.h"
#include "win/unique_handle.h"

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
    if (!RtlGenRandom(random.data(), static_cast<ULONG>(random.size()))) return {};
    constexpr wchar_t digits[] = L"0123456789abcdef";
    std::wstring text;
    for (const unsigned char byte : random) {
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 0x0F]);
    }
    return text;
}

// Writes text into path, created as disposition says; false with the
// Windows error code when that fails.
bool writeFile(const std::wstring& path, const std::string& text, DWORD disposition, DWORD& error) {
    const UniqueHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        error = GetLastError();
        return false;
    }
    DWORD written = 0;
    return WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           written == text.size();
}

}  // namespace

Diagnostics::Diagnostics(bool readVariable) {
    if (!readVariable) return;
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
    return besidePerUserSettings(perUserSettingsPath, reportSuffix);
}

std::string Diagnostics::text() const {
    TextList lines = lines_;
    if (!times_.empty()) {
        lines.push_back(L"");
        lines.push_back(L"Times of the phases:");
        lines.insert(lines.end(), times_.begin(), times_.end());
    }
    return reportFileText(lines);
}

bool Diagnostics::write(const std::wstring& path) const {
    if (path.empty()) return false;
    ensureParentFolders(path);
    DWORD error = 0;
    return writeFile(path, text(), CREATE_ALWAYS, error);
}

std::wstring Diagnostics::writeToNewFile(const std::wstring& perUserSettingsPath) const {
    const std::string content = text();
    // A name already taken, by chance or on purpose, costs another draw.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::wstring random = randomHex(8);
        if (random.empty() || perUserSettingsPath.empty()) return {};
        const std::wstring path = besidePerUserSettings(perUserSettingsPath, L"-report-" + random + L".txt");
        if (attempt == 0) ensureParentFolders(path);
        DWORD error = 0;
        if (writeFile(path, content, CREATE_NEW, error)) return path;
        if (error != ERROR_FILE_EXISTS) return {};
    }
    return {};
}

}  // namespace zelt
