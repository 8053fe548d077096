#include "report_writer.h"

#include <windows.h>

#include <mutex>
#include <string>

#include "report_format.h"

namespace zelt::testjvm {
namespace {

struct ReportSink {
    std::mutex lock;
    bool resolved = false;     // the environment has been read
    std::wstring path;         // empty: not known (yet)
    std::string pending;       // lines written before the path was known
};

ReportSink& sink()
{
    static ReportSink instance;
    return instance;
}

std::wstring environmentPath()
{
    wchar_t buffer[MAX_PATH * 2];
    DWORD length = GetEnvironmentVariableW(L"ZELT_TESTJVM_REPORT", buffer, MAX_PATH * 2);
    if (length == 0 || length >= MAX_PATH * 2) return {};
    return std::wstring(buffer, length);
}

void appendToFile(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

void writeLine(std::string line)
{
    line += '\n';
    ReportSink& s = sink();
    std::lock_guard guard(s.lock);
    if (!s.resolved) {
        s.resolved = true;
        s.path = environmentPath();
    }
    if (s.path.empty()) {
        s.pending += line;
        return;
    }
    appendToFile(s.path, line);
}

}  // namespace

void useReportPathFromOption(std::string_view ansiPath)
{
    ReportSink& s = sink();
    std::lock_guard guard(s.lock);
    if (!s.resolved) {
        s.resolved = true;
        s.path = environmentPath();
    }
    if (!s.path.empty() || ansiPath.empty()) return;
    int length = MultiByteToWideChar(CP_ACP, 0, ansiPath.data(), static_cast<int>(ansiPath.size()), nullptr, 0);
    std::wstring path(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansiPath.data(), static_cast<int>(ansiPath.size()), path.data(), length);
    s.path = path;
    if (!s.pending.empty()) {
        appendToFile(s.path, s.pending);
        s.pending.clear();
    }
}

void report(std::string_view key, std::string_view asciiValue)
{
    std::string line(key);
    line += '=';
    line += asciiValue;
    writeLine(std::move(line));
}

void reportNumber(std::string_view key, std::int64_t value)
{
    report(key, std::to_string(value));
}

void reportFlag(std::string_view key, bool value)
{
    report(key, value ? "1" : "0");
}

void reportBytes(std::string_view key, std::string_view bytes)
{
    report(key, encodeBytes(bytes));
}

void reportUnits(std::string_view key, std::u16string_view units)
{
    report(key, encodeUnits(units));
}

}  // namespace zelt::testjvm
