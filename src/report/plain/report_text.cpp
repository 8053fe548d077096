#include "report/plain/report_text.h"

#include "base/plain/unicode.h"

namespace zelt {

std::string reportFileText(const TextList& lines) {
    std::string text = "\xEF\xBB\xBF";
    for (const std::wstring& line : lines) text += toUtf8(line) + "\r\n";
    return text;
}

std::wstring durationText(std::chrono::steady_clock::duration duration) {
    const auto micro = std::chrono::duration_cast<std::chrono::microseconds>(duration).count();
    const auto whole = micro / 1000;
    const auto tenth = (micro % 1000) / 100;
    return std::to_wstring(whole) + L"." + std::to_wstring(tenth) + L" ms";
}

std::wstring settingText(std::wstring_view text) { return text.empty() ? L"(none)" : std::wstring(text); }

}  // namespace zelt
