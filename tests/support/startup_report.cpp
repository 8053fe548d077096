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

}  // namespace zelt::test
