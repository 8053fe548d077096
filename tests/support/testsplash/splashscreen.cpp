// A Java runtime's splash library of our own: it shows nothing and records
// each call, its arguments and its thread in the test runtime's report file
// (ZELT_TESTJVM_REPORT), so that the lines interleave with what the VM
// recorded. Built in variants that lack SplashClose or SplashSetFileJarName.
#include <windows.h>

#include <string>

#include "report_format.h"

namespace {

std::wstring reportPath() {
    wchar_t buffer[MAX_PATH * 2];
    const DWORD length = GetEnvironmentVariableW(L"ZELT_TESTJVM_REPORT", buffer, MAX_PATH * 2);
    if (length == 0 || length >= MAX_PATH * 2) return {};
    return std::wstring(buffer, length);
}

void report(const std::string& key, const std::string& value) {
    const std::wstring path = reportPath();
    if (path.empty()) return;
    const HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    const std::string line = key + "=" + value + "\n";
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
}

// Each call: its name in order, then its thread.
void reportCall(const char* name, const char* threadKey) {
    report("splash.call", name);
    report(threadKey, std::to_string(GetCurrentThreadId()));
}

std::string bytes(const char* text) { return text == nullptr ? "(null)" : zelt::testjvm::encodeBytes(text); }

}  // namespace

extern "C" {

__declspec(dllexport) void SplashInit() { reportCall("SplashInit", "splash.init.thread"); }

__declspec(dllexport) int SplashLoadFile(const char* fileName) {
    reportCall("SplashLoadFile", "splash.loadFile.thread");
    report("splash.loadFile", bytes(fileName));
    return 1;
}

#ifndef ZELT_TESTSPLASH_NO_JAR_NAME
__declspec(dllexport) void SplashSetFileJarName(const char* fileName, const char* jarName) {
    reportCall("SplashSetFileJarName", "splash.setFileJarName.thread");
    report("splash.setFileJarName", bytes(fileName));
    report("splash.setFileJarName.jar", bytes(jarName));
}
#endif

#ifndef ZELT_TESTSPLASH_NO_CLOSE
__declspec(dllexport) void SplashClose() { reportCall("SplashClose", "splash.close.thread"); }
#endif

}  // extern "C"
