// The hand-off latency of a single-instance application: how long a second
// start takes from its process start to its exit with the primary's answer
// (the void form of secondaryMain), against the start-to-exit of the minimal
// GUI host running the same main class in a VM of its own.
//
//   zelt_handoff_bench [--runs N] [--warmup N] <zelt64.exe> <minimal_gui_host.exe> <runtime folder>
//
// The primary is the launcher renamed Bench.exe with "Single Instance=yes",
// hosting the test runtime, whose main leaves a thread running so that the
// primary stays until the benchmark ends it. Both figures are process
// creation to process exit as GetProcessTimes gives them, so the driver's
// own timing does not enter them. Exit code 0 when the target is met, 1 when
// missed, 2 when the benchmark failed.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "test_report.h"

namespace {

constexpr double ticksPerMs = 10000.0;  // FILETIME ticks are 100 ns
constexpr DWORD runTimeoutMs = 60000;
constexpr double targetMs = 5.0;

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string narrow(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string result(size > 0 ? size - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, result.data(), size, nullptr, nullptr);
    return result;
}

[[noreturn]] void fail(const std::wstring& what) { throw Failure(narrow(what)); }

void writeFile(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) fail(L"cannot write " + path);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

void copyTo(const std::wstring& from, const std::wstring& to) {
    if (!CopyFileW(from.c_str(), to.c_str(), FALSE)) fail(L"cannot copy " + from);
}

std::wstring inQuotes(const std::wstring& text) { return L"\"" + text + L"\""; }

HANDLE start(const std::wstring& exe, const std::wstring& arguments, const std::wstring& folder) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring commandLine = inQuotes(exe) + arguments;
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                        folder.c_str(), &startup, &process)) {
        fail(L"cannot start " + exe);
    }
    CloseHandle(process.hThread);
    return process.hProcess;
}

long long ticksOf(const FILETIME& time) {
    return static_cast<long long>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

// Runs the exe to its end; its start-to-exit in ms.
double startToExit(const std::wstring& exe, const std::wstring& arguments, const std::wstring& folder,
                   DWORD expectedCode = 0) {
    HANDLE process = start(exe, arguments, folder);
    const bool ended = WaitForSingleObject(process, runTimeoutMs) == WAIT_OBJECT_0;
    DWORD code = 1;
    FILETIME created, exited, kernel, user;
    const bool timed = ended && GetExitCodeProcess(process, &code) &&
                       GetProcessTimes(process, &created, &exited, &kernel, &user);
    if (!ended) TerminateProcess(process, 1);
    CloseHandle(process);
    if (!timed || code != expectedCode) fail(exe + L" did not end with 0 (code " + std::to_wstring(code) + L")");
    return static_cast<double>(ticksOf(exited) - ticksOf(created)) / ticksPerMs;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::wstring fullPath(const std::wstring& path) {
    wchar_t buffer[MAX_PATH];
    const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH, buffer, nullptr);
    if (length == 0 || length >= MAX_PATH) fail(L"bad path " + path);
    return buffer;
}

struct Paths {
    std::wstring launcher, guiHost, runtime, work;
};

int measure(const Paths& paths, int runs, int warmup) {
    const std::wstring app = paths.work + L"\\app";
    const std::wstring rt = paths.work + L"\\rt";
    for (const std::wstring& folder : {app, rt, rt + L"\\bin", rt + L"\\bin\\server"}) {
        CreateDirectoryW(folder.c_str(), nullptr);
    }
    copyTo(paths.runtime + L"\\bin\\java.dll", rt + L"\\bin\\java.dll");
    copyTo(paths.runtime + L"\\bin\\server\\jvm.dll", rt + L"\\bin\\server\\jvm.dll");
    const std::wstring exe = app + L"\\Bench.exe";
    copyTo(paths.launcher, exe);
    writeFile(app + L"\\app.jar", "PK");
    writeFile(app + L"\\Bench.ini", "[Java Runtime Environment]\r\nJRE Path=" + narrow(rt) +
                                        "\r\nMain Class=zelt.test.Report\r\n"
                                        "Virtual Machine Parameters=-Dzelt.test.lingerMs=3600000\r\n"
                                        "[Class Path]\r\nClass Path=app.jar\r\n[Application]\r\nSingle Instance=yes\r\n");
    const std::wstring report = app + L"\\report.txt";
    SetEnvironmentVariableW(L"ZELT_TESTJVM_REPORT", report.c_str());
    SetEnvironmentVariableW(L"JAVA_HOME", nullptr);

    HANDLE primary = start(exe, L"", app);
    bool ready = false;
    for (int waited = 0; waited < 3000 && !ready; ++waited) {
        ready = zelt::testjvm::TestReport::load(report).has("main.class");
        if (!ready) Sleep(20);
    }
    const std::wstring hostArguments = L" " + inQuotes(rt + L"\\bin\\server\\jvm.dll") + L" " +
                                       inQuotes(app + L"\\app.jar") + L" zelt.test.Report";
    // The GUI host without a JVM library (it ends with 3 at once): what
    // starting and ending such an exe costs, the secondary's real baseline.
    const std::wstring bareArguments = L" " + inQuotes(rt + L"\\bin\\missing\\jvm.dll") + L" app.jar zelt.test.Report";
    constexpr DWORD noLibrary = 3;
    std::vector<double> secondary, host, bare;
    try {
        if (!ready) fail(L"the primary did not reach main");
        for (int i = 0; i < warmup + runs; ++i) {
            // Alternating who goes first, so that the after-effects of one
            // run fall on both alike.
            double s = 0;
            double h = 0;
            if (i % 2 == 0) {
                s = startToExit(exe, L" handoff", app);
                h = startToExit(paths.guiHost, hostArguments, app);
            } else {
                h = startToExit(paths.guiHost, hostArguments, app);
                s = startToExit(exe, L" handoff", app);
            }
            const double b = startToExit(paths.guiHost, bareArguments, app, noLibrary);
            if (i < warmup) continue;
            secondary.push_back(s);
            host.push_back(h);
            bare.push_back(b);
        }
    } catch (...) {
        TerminateProcess(primary, 0);
        CloseHandle(primary);
        throw;
    }
    TerminateProcess(primary, 0);
    WaitForSingleObject(primary, 5000);
    CloseHandle(primary);

    const double s = median(secondary);
    const double h = median(host);
    const double b = median(bare);
    const double calls = static_cast<double>(zelt::testjvm::TestReport::load(report).number("secondary.call", 0));
    std::printf("\nHand-off latency, process start to exit: medians of %d runs each (after %d warm-ups)\n\n", runs,
                warmup);
    std::printf("%26s %10s %18s\n", "second start (void form)", "GUI host", "GUI host, no VM");
    std::printf("%26.1f %10.1f %18.1f\n\n", s, h, b);
    std::printf("second start - GUI host:        %+7.1f ms (target <= %.0f ms: %s)\n", s - h, targetMs,
                s - h <= targetMs ? "met" : "MISSED");
    std::printf("second start - GUI host, no VM: %+7.1f ms (the hand-off's own work)\n", s - b);
    std::printf("secondaryMain calls served by the primary: %.0f\n", calls);
    return s - h <= targetMs ? 0 : 1;
}

int usage() {
    std::fprintf(stderr,
                 "usage: zelt_handoff_bench [--runs N] [--warmup N] <zelt64.exe> <minimal_gui_host.exe> <runtime>\n");
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    int runs = 30;
    int warmup = 3;
    std::vector<std::wstring> positional;
    for (int i = 1; i < argc; ++i) {
        const std::wstring argument = argv[i];
        if (argument == L"--runs" && i + 1 < argc) {
            runs = std::max(1, _wtoi(argv[++i]));
        } else if (argument == L"--warmup" && i + 1 < argc) {
            warmup = std::max(0, _wtoi(argv[++i]));
        } else if (argument.rfind(L"--", 0) == 0) {
            return usage();
        } else {
            positional.push_back(argument);
        }
    }
    if (positional.size() != 3) return usage();
    Paths paths;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    paths.work = std::wstring(temp) + L"zelt-handoff-bench-" + std::to_wstring(GetCurrentProcessId());
    int status = 2;
    try {
        paths.launcher = fullPath(positional[0]);
        paths.guiHost = fullPath(positional[1]);
        paths.runtime = fullPath(positional[2]);
        CreateDirectoryW(paths.work.c_str(), nullptr);
        status = measure(paths, runs, warmup);
    } catch (const Failure& failure) {
        std::fprintf(stderr, "zelt_handoff_bench: %s\n", failure.what());
    }
    const std::wstring command = L"cmd /c rd /s /q " + inQuotes(paths.work);
    _wsystem(command.c_str());
    return status;
}
