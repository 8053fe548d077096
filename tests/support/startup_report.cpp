#include "startup_report.h"

#include "app_folder.h"
#include "timeouts.h"

namespace zelt::test {

std::pair<std::wstring, std::wstring> startupReportAt(const std::wstring& path) { return {L"ZELT_DIAGNOSE", path}; }

bool startupReportSays(const std::wstring& path, std::string_view text) {
    const auto bytes = readBytes(path);
    return bytes && bytes->find(text) != std::string::npos;
}

bool waitForStartupReport(const std::wstring& path, std::string_view text) {
    return waitUntil([&] { return startupReportSays(path, text); });
}

std::vector<std::string> startupReportLines(const std::optional<std::string>& text) {
    std::vector<std::string> lines;
    if (!text) return lines;
    std::string_view rest = *text;
    if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
    for (std::size_t end; (end = rest.find("\r\n")) != std::string_view::npos; rest.remove_prefix(end + 2)) {
        lines.emplace_back(rest.substr(0, end));
    }
    return lines;
}

::testing::AssertionResult containsLine(const std::vector<std::string>& lines, const std::string& expected) {
    for (const std::string& line : lines) {
        if (line.find(expected) != std::string::npos) return ::testing::AssertionSuccess();
    }
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return ::testing::AssertionFailure() << "no line with \"" << expected << "\" in:\n" << all;
}

}  // namespace zelt::test
