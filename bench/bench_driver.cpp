// The start-up benchmark: time from process start to the Java program's main
// for the launcher and for the minimal host (minimal_host.cpp), which loads
// the same test jvm.dll and calls the same main directly, run alternately in
// one go, and the peak working set of each on entry to main.
//
//   zelt_bench [--runs N] [--warmup N] [--phase-runs N] [--jars N] [--keys N] [--cases LIST]
//              [--samples FILE] [--keep] <zelt64.exe> <minimal_host.exe> <runtime folder>
//
// The runtime folder holds bin\java.dll and bin\server\jvm.dll of the test
// runtime (build/<preset>/testjvm/runtimes/default). Cases (--cases takes a
// comma-separated subset, default all):
//   plain  - INI with JRE Path, class path app.jar
//   jars   - as plain, class path app.jar;lib\*.jar over N empty jars
//   keys   - no JRE Path: the runtime is found among N version keys under
//            HKLM\Software\JavaSoft\JRE, all with JavaHome at the runtime
//   both   - the wildcard and the registry keys together
//   splash - as plain, with a 400 x 300 splash image, against a twin folder
//            without one whose runs share its rounds; and in runs of their
//            own, whose VM creation waits until the driver has seen the
//            splash (-Dzelt.test.holdEvent), the time from process start to
//            the splash window on screen
// The host is given the very class path the launcher gave the VM (read from
// the report of a probe run), so that the VM's own work is the same for both.
//
// "Process start" is the child's creation time (GetProcessTimes) and "main"
// the time the test runtime notes on entering main (ZELT_TESTJVM_TIMING, see
// tests/support/testjvm/timing.h); both are system time, so no clock of this
// driver stands between them. Children run detached from any console with
// their standard handles on NUL, so neither pays for a console.
//
// Everything is made in a folder under %TEMP% and removed at the end, the
// registry keys too (they need administrator rights, as the launcher does).
// Exit code: 0 when every target was met, 1 when one was missed, 2 on errors.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "test_report.h"

namespace {

// ---- Text and files ---------------------------------------------------------

std::string narrow(const std::wstring& text, UINT codePage = CP_UTF8)
{
    int length = WideCharToMultiByte(codePage, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                     nullptr);
    std::string result(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(codePage, 0, text.c_str(), static_cast<int>(text.size()), result.data(), length, nullptr,
                        nullptr);
    return result;
}

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::wstring& what, DWORD error = GetLastError())
{
    throw Failure(narrow(what) + " (error " + std::to_string(error) + ")");
}

void writeFile(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) fail(L"cannot create " + path);
    DWORD written = 0;
    const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    if (!ok || written != bytes.size()) fail(L"cannot write " + path);
}

std::string readFile(const std::wstring& path)
{
    std::string content;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return content;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) content.append(buffer, read);
    CloseHandle(file);
    return content;
}

void makeFolder(const std::wstring& path)
{
    if (!CreateDirectoryW(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        fail(L"cannot create folder " + path);
    }
}

void copyFile(const std::wstring& from, const std::wstring& to)
{
    if (!CopyFileW(from.c_str(), to.c_str(), FALSE)) fail(L"cannot copy " + from + L" to " + to);
}

void removeTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                removeTree(path);
            } else {
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(search, &entry));
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

std::wstring fullPath(const std::wstring& path)
{
    wchar_t buffer[MAX_PATH * 4];
    DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH * 4, buffer, nullptr);
    if (length == 0 || length >= MAX_PATH * 4) fail(L"cannot make a full path of " + path);
    return std::wstring(buffer, length);
}

bool isFile(const std::wstring& path)
{
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// ---- Registry keys of the registry cases ------------------------------------

constexpr wchar_t javaSoftKey[] = L"Software\\JavaSoft";
constexpr wchar_t jreKey[] = L"Software\\JavaSoft\\JRE";

bool keyExists(const std::wstring& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

// Version keys registered for the benchmark; the keys it created go again
// with the object, the topmost one with its whole tree.
class RegisteredRuntimes {
public:
    RegisteredRuntimes(int count, const std::wstring& javaHome)
    {
        if (!keyExists(javaSoftKey)) {
            createdTop_ = javaSoftKey;
        } else if (!keyExists(jreKey)) {
            createdTop_ = jreKey;
        }
        try {
            create(count, javaHome);
        } catch (...) {
            remove();
            throw;
        }
    }
    RegisteredRuntimes(const RegisteredRuntimes&) = delete;
    RegisteredRuntimes& operator=(const RegisteredRuntimes&) = delete;
    ~RegisteredRuntimes() { remove(); }

private:
    void create(int count, const std::wstring& javaHome)
    {
        for (int i = 0; i < count; ++i) {
            // Names as runtimes register them: families with their updates.
            const std::wstring name = L"1." + std::to_wstring(6 + i % 4) + L".0_" + std::to_wstring(100 + i);
            const std::wstring path = std::wstring(jreKey) + L"\\" + name;
            HKEY key = nullptr;
            DWORD disposition = 0;
            LSTATUS status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                             &key, &disposition);
            if (status != ERROR_SUCCESS) fail(L"cannot create HKLM\\" + path + L" (run as administrator)", status);
            if (disposition != REG_CREATED_NEW_KEY) {
                RegCloseKey(key);
                fail(L"HKLM\\" + path + L" exists already; the benchmark leaves it alone", 0);
            }
            if (createdTop_.empty()) createdKeys_.push_back(path);
            status = RegSetValueExW(key, L"JavaHome", 0, REG_SZ, reinterpret_cast<const BYTE*>(javaHome.c_str()),
                                    static_cast<DWORD>((javaHome.size() + 1) * sizeof(wchar_t)));
            RegCloseKey(key);
            if (status != ERROR_SUCCESS) fail(L"cannot set JavaHome of HKLM\\" + path, status);
        }
    }

    void remove()
    {
        if (!createdTop_.empty()) {
            RegDeleteTreeW(HKEY_LOCAL_MACHINE, createdTop_.c_str());
            return;
        }
        for (const std::wstring& path : createdKeys_) RegDeleteTreeW(HKEY_LOCAL_MACHINE, path.c_str());
        createdKeys_.clear();
    }

    std::wstring createdTop_;               // a key that was not there before
    std::vector<std::wstring> createdKeys_;  // otherwise, each version key
};

// ---- One run of a child -----------------------------------------------------

constexpr double ticksPerMs = 10000.0;  // FILETIME ticks are 100 ns
constexpr DWORD runTimeoutMs = 60000;

struct Sample {
    double startToMain = 0;     // ms, the figure of the benchmark
    double startToLoaded = 0;   // ms, process start -> jvm.dll loaded
    double loadedToCreate = 0;  // ms, jvm.dll loaded -> JNI_CreateJavaVM entered
    double createToMain = 0;    // ms, JNI_CreateJavaVM entered -> main entered
    double peakWorkingSetMb = 0;
};

long long ticksOf(const FILETIME& time)
{
    return static_cast<long long>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

class Child {
public:
    Child(std::wstring exe, std::wstring commandLine, std::wstring folder, std::wstring report,
          std::wstring diagnose = {})
        : exe_(std::move(exe)), commandLine_(std::move(commandLine)), folder_(std::move(folder)),
          report_(std::move(report)), diagnose_(std::move(diagnose))
    {
    }

    const std::wstring& reportPath() const { return report_; }
    // The launcher's start-up report of the last run, when ZELT_DIAGNOSE
    // named one.
    const std::wstring& diagnosePath() const { return diagnose_; }

    // Runs the child to its end and reads what the test runtime recorded.
    // With splashShownAt, also watches for the launcher's splash window,
    // notes the system time at which it was first seen visible (it is painted
    // right after it is shown, on the same thread) and then sets release.
    zelt::testjvm::TestReport run(long long& createdAt, long long* splashShownAt = nullptr,
                                  HANDLE release = nullptr) const
    {
        DeleteFileW(report_.c_str());
        SetEnvironmentVariableW(L"ZELT_TESTJVM_REPORT", report_.c_str());
        if (!diagnose_.empty()) DeleteFileW(diagnose_.c_str());
        SetEnvironmentVariableW(L"ZELT_DIAGNOSE", diagnose_.empty() ? nullptr : diagnose_.c_str());
        SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
        HANDLE nul = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 &inheritable, OPEN_EXISTING, 0, nullptr);
        if (nul == INVALID_HANDLE_VALUE) fail(L"cannot open NUL");
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = nul;
        startup.hStdOutput = nul;
        startup.hStdError = nul;
        PROCESS_INFORMATION process{};
        std::wstring commandLine = commandLine_;
        const BOOL started = CreateProcessW(exe_.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                            DETACHED_PROCESS, nullptr, folder_.c_str(), &startup, &process);
        const DWORD startError = GetLastError();
        CloseHandle(nul);
        if (!started) fail(L"cannot start " + exe_, startError);
        CloseHandle(process.hThread);
        const DWORD waited = splashShownAt != nullptr ? watchForSplash(process, *splashShownAt, release)
                                                      : WaitForSingleObject(process.hProcess, runTimeoutMs);
        if (waited != WAIT_OBJECT_0) {
            TerminateProcess(process.hProcess, 1);
            WaitForSingleObject(process.hProcess, 5000);
            CloseHandle(process.hProcess);
            fail(exe_ + L" did not end within a minute (a message box?)", 0);
        }
        DWORD exitCode = 0;
        GetExitCodeProcess(process.hProcess, &exitCode);
        FILETIME created, exited, kernel, user;
        const BOOL timed = GetProcessTimes(process.hProcess, &created, &exited, &kernel, &user);
        CloseHandle(process.hProcess);
        if (!timed) fail(L"no process times for " + exe_);
        createdAt = ticksOf(created);
        zelt::testjvm::TestReport report = zelt::testjvm::TestReport::parse(readFile(report_));
        if (exitCode != 0 || report.value("main.class") != "zelt/test/Report") {
            fail(exe_ + L" ended with " + std::to_wstring(exitCode) + L" without running main (report " + report_ +
                     L")",
                 0);
        }
        if (!report.has("timing.mainEntered")) fail(L"the test runtime wrote no timing.* keys: rebuild it", 0);
        if (splashShownAt != nullptr && *splashShownAt == 0) fail(L"no splash window seen for " + exe_, 0);
        return report;
    }

    Sample sample() const
    {
        long long createdAt = 0;
        const zelt::testjvm::TestReport report = run(createdAt);
        const long long loaded = report.number("timing.loaded");
        const long long create = report.number("timing.createEntered");
        const long long main = report.number("timing.mainEntered");
        Sample s;
        s.startToMain = static_cast<double>(main - createdAt) / ticksPerMs;
        s.startToLoaded = static_cast<double>(loaded - createdAt) / ticksPerMs;
        s.loadedToCreate = static_cast<double>(create - loaded) / ticksPerMs;
        s.createToMain = static_cast<double>(main - create) / ticksPerMs;
        s.peakWorkingSetMb = static_cast<double>(report.number("timing.peakWorkingSet", 0)) / (1024.0 * 1024.0);
        return s;
    }

    // A run whose VM waits for release: ms from process start to the splash.
    double splashSample(HANDLE release) const
    {
        ResetEvent(release);
        long long createdAt = 0;
        long long shownAt = 0;
        run(createdAt, &shownAt, release);
        return static_cast<double>(shownAt - createdAt) / ticksPerMs;
    }

private:
    // Waits for the process like WaitForSingleObject, looking for its splash
    // window every millisecond or so meanwhile.
    static DWORD watchForSplash(const PROCESS_INFORMATION& process, long long& shownAt, HANDLE release)
    {
        const ULONGLONG end = GetTickCount64() + runTimeoutMs;
        for (;;) {
            const DWORD waited = WaitForSingleObject(process.hProcess, shownAt == 0 ? 1 : runTimeoutMs);
            if (waited != WAIT_TIMEOUT || GetTickCount64() >= end) return waited;
            if (shownAt != 0) continue;
            HWND window = nullptr;
            while ((window = FindWindowExW(nullptr, window, L"SplashScreenWindow", nullptr)) != nullptr) {
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                if (owner == process.dwProcessId && IsWindowVisible(window)) {
                    FILETIME now;
                    GetSystemTimePreciseAsFileTime(&now);
                    shownAt = ticksOf(now);
                    SetEvent(release);
                    break;
                }
            }
        }
    }

    std::wstring exe_;
    std::wstring commandLine_;
    std::wstring folder_;
    std::wstring report_;
    std::wstring diagnose_;
};

std::wstring quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

// ---- Statistics and output --------------------------------------------------

double quantile(std::vector<double> values, double q)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const double position = q * static_cast<double>(values.size() - 1);
    const std::size_t below = static_cast<std::size_t>(position);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    const double fraction = position - static_cast<double>(below);
    return values[below] + (values[above] - values[below]) * fraction;
}

double median(const std::vector<double>& values) { return quantile(values, 0.5); }

template <typename Field>
std::vector<double> column(const std::vector<Sample>& samples, Field field)
{
    std::vector<double> values;
    for (const Sample& s : samples) values.push_back(s.*field);
    return values;
}

// ---- Cases ------------------------------------------------------------------

struct Settings {
    int runs = 30;
    int warmup = 3;
    int phaseRuns = 10;
    int jars = 2000;
    int keys = 200;
    std::vector<std::string> cases{"plain", "jars", "keys", "both", "splash"};
    std::wstring samplesFile;
    bool keep = false;
    std::wstring launcher;
    std::wstring host;
    std::wstring guiHost;  // optional
    std::wstring runtime;
};

struct Case {
    std::string name;
    std::string title;
    bool wildcard = false;
    bool registry = false;
    double overheadTargetMs = 0;
    bool splash = false;
};

// The splash targets: on screen at most this long after the GUI host has
// started (process start to jvm.dll loaded), and main reached at most this
// much later than without a splash.
constexpr double splashOverGuiHostTargetMs = 15.0;
constexpr double splashVsPlainTargetMs = 3.0;
constexpr int splashWidth = 400;
constexpr int splashHeight = 300;

// A 24-bit bottom-up BMP of one colour.
std::string splashBmp()
{
    const std::uint32_t rowBytes = (splashWidth * 3 + 3) & ~3u;
    const std::uint32_t pixelBytes = rowBytes * splashHeight;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + pixelBytes;
    info.biSize = sizeof info;
    info.biWidth = splashWidth;
    info.biHeight = splashHeight;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
    bytes.append(reinterpret_cast<const char*>(&info), sizeof info);
    std::string row(rowBytes, '\0');
    for (int x = 0; x < splashWidth; ++x) row.replace(static_cast<std::size_t>(x) * 3, 3, "\x80\x40\x20", 3);
    for (int y = 0; y < splashHeight; ++y) bytes += row;
    return bytes;
}

// The exes a case runs, in this order in every table.
enum Exe { launcherExe, hostExe, guiHostExe, exeCount };
constexpr const char* exeNames[exeCount] = {"launcher", "host", "gui host"};

// The launcher's phases as its start-up report times them ("Times of the
// phases:"), in the order of a launch.
struct LauncherPhase {
    const char* title;
    const char* reportName;
};
constexpr LauncherPhase launcherPhases[] = {
    {"settings", "reading the settings"},      {"runtime search", "runtime search"},
    {"jvm.dll load", "loading the JVM library"}, {"options", "assembling the VM options"},
    {"thread start", "starting the VM's thread"}, {"VM creation", "creating the VM"},
};
constexpr std::size_t phaseCount = std::size(launcherPhases);

// The phase times of one start-up report, ms; a phase noted twice counts
// with both times, a phase not noted is NaN.
std::vector<double> phaseTimes(const std::string& report)
{
    std::vector<double> times(phaseCount, std::numeric_limits<double>::quiet_NaN());
    const std::size_t heading = report.find("Times of the phases:");
    if (heading == std::string::npos) return times;
    std::size_t start = report.find('\n', heading);
    while (start != std::string::npos && start + 1 < report.size()) {
        std::size_t end = report.find('\n', start + 1);
        std::string line = report.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
        start = end;
        const std::size_t colon = line.rfind(": ");
        if (colon == std::string::npos) continue;
        const std::size_t first = line.find_first_not_of(' ');
        const std::string name = line.substr(first, colon - first);
        for (std::size_t i = 0; i < phaseCount; ++i) {
            if (name != launcherPhases[i].reportName) continue;
            const double ms = std::strtod(line.c_str() + colon + 2, nullptr);
            times[i] = std::isnan(times[i]) ? ms : times[i] + ms;
        }
    }
    return times;
}

struct CaseResult {
    Case what;
    std::size_t classPathEntries = 0;
    std::vector<Sample> samples[exeCount];
    std::vector<double> startToSplash;  // ms, splash case: process start -> splash on screen
    // Splash case: the launcher in a twin folder without a splash, its runs
    // interleaved with the others.
    std::vector<Sample> withoutSplash;
    // Runs of the launcher with its start-up report on, apart from samples:
    // the driver's figures and the report's phase times of each.
    std::vector<Sample> diagnosed;
    std::vector<double> phases[phaseCount];

    bool has(Exe exe) const { return !samples[exe].empty(); }
    template <typename Field>
    double median(Exe exe, Field field) const
    {
        return ::median(column(samples[exe], field));
    }
};

constexpr double workingSetTargetMb = 2.0;

std::string iniFor(const Case& c, const std::wstring& runtimeHome, const std::string& vmParameters = {})
{
    std::string ini = "[Java Runtime Environment]\r\nMain Class=zelt.test.Report\r\n";
    if (c.registry) {
        ini += "Maximum Version=any\r\n";
    } else {
        ini += "JRE Path=" + narrow(runtimeHome, CP_ACP) + "\r\n";
    }
    if (!vmParameters.empty()) ini += "Virtual Machine Parameters=" + vmParameters + "\r\n";
    ini += "[Class Path]\r\nClass Path=app.jar";
    if (c.wildcard) ini += ";lib\\*.jar";
    ini += "\r\n";
    if (c.splash) ini += "[Display]\r\nSplash Screen=splash.bmp\r\n";
    return ini;
}

std::wstring padded(int number, int width)
{
    std::wstring text = std::to_wstring(number);
    return std::wstring(text.size() < static_cast<std::size_t>(width) ? width - text.size() : 0, L'0') + text;
}

std::size_t countEntries(const std::string& classPath)
{
    std::size_t entries = static_cast<std::size_t>(std::count(classPath.begin(), classPath.end(), ';'));
    if (!classPath.empty() && classPath.back() != ';') ++entries;
    return entries;
}

CaseResult runCase(const Settings& settings, const Case& c, const std::wstring& work, const std::wstring& runtimeHome)
{
    const std::wstring folder = work + L"\\" + std::wstring(c.name.begin(), c.name.end());
    makeFolder(folder);
    const std::wstring exe = folder + L"\\Bench.exe";
    copyFile(settings.launcher, exe);
    writeFile(folder + L"\\Bench.ini", iniFor(c, runtimeHome));
    writeFile(folder + L"\\app.jar", "PK");
    if (c.splash) writeFile(folder + L"\\splash.bmp", splashBmp());
    if (c.wildcard) {
        makeFolder(folder + L"\\lib");
        for (int i = 0; i < settings.jars; ++i) writeFile(folder + L"\\lib\\lib" + padded(i, 4) + L".jar", "");
    }

    std::optional<RegisteredRuntimes> registered;
    if (c.registry) registered.emplace(settings.keys, runtimeHome);

    CaseResult result{c, 0, {}, {}, {}, {}, {}};
    // The splash case's held runs: an app folder of their own, whose VM waits
    // until the driver has seen the splash.
    const std::string holdName = "ZeltBenchSplash" + std::to_string(GetCurrentProcessId());
    HANDLE hold = nullptr;
    std::optional<Child> held;
    std::optional<Child> twin;
    if (c.splash) {
        const std::wstring twinFolder = folder + L"-without";
        makeFolder(twinFolder);
        copyFile(settings.launcher, twinFolder + L"\\Bench.exe");
        Case without = c;
        without.splash = false;
        writeFile(twinFolder + L"\\Bench.ini", iniFor(without, runtimeHome));
        writeFile(twinFolder + L"\\app.jar", "PK");
        twin.emplace(twinFolder + L"\\Bench.exe", quoted(twinFolder + L"\\Bench.exe"), twinFolder,
                     twinFolder + L"\\report-without.txt");
        hold = CreateEventA(nullptr, TRUE, FALSE, holdName.c_str());
        const std::wstring heldFolder = folder + L"-held";
        makeFolder(heldFolder);
        copyFile(settings.launcher, heldFolder + L"\\Bench.exe");
        writeFile(heldFolder + L"\\Bench.ini", iniFor(c, runtimeHome, "-Dzelt.test.holdEvent=" + holdName));
        writeFile(heldFolder + L"\\app.jar", "PK");
        writeFile(heldFolder + L"\\splash.bmp", splashBmp());
        held.emplace(heldFolder + L"\\Bench.exe", quoted(heldFolder + L"\\Bench.exe"), heldFolder,
                     heldFolder + L"\\report-held.txt");
    }
    std::vector<std::optional<Child>> children(exeCount);
    children[launcherExe].emplace(exe, quoted(exe), folder, folder + L"\\report-launcher.txt");

    // A probe run: the class path the launcher gives the VM is the one the
    // hosts are given.
    long long createdAt = 0;
    const zelt::testjvm::TestReport probe = children[launcherExe]->run(createdAt);
    std::string classPath;
    for (const zelt::testjvm::ReportedOption& option : probe.options()) {
        const std::string prefix = "-Djava.class.path=";
        if (option.text.rfind(prefix, 0) == 0) classPath = option.text.substr(prefix.size());
    }
    result.classPathEntries = countEntries(classPath);
    const std::size_t expectedEntries = 1 + (c.wildcard ? static_cast<std::size_t>(settings.jars) : 0);
    if (result.classPathEntries != expectedEntries) {
        std::printf("  note: the launcher gave the VM %zu class-path entries (%zu characters), not %zu\n",
                    result.classPathEntries, classPath.size(), expectedEntries);
    }
    const std::wstring classPathFile = folder + L"\\classpath.txt";
    writeFile(classPathFile, classPath);
    const std::wstring hostArguments =
        L" " + quoted(runtimeHome + L"\\bin\\server\\jvm.dll") + L" " + quoted(L"@" + classPathFile) + L" zelt.test.Report";
    children[hostExe].emplace(settings.host, quoted(settings.host) + hostArguments, folder,
                              folder + L"\\report-host.txt");
    if (!settings.guiHost.empty()) {
        children[guiHostExe].emplace(settings.guiHost, quoted(settings.guiHost) + hostArguments, folder,
                                     folder + L"\\report-gui-host.txt");
    }

    for (int i = 0; i < settings.warmup; ++i) {
        for (const std::optional<Child>& child : children) {
            if (child) child->sample();
        }
        if (twin) twin->sample();
    }
    // Interleaved, and rotating who goes first, so that drift and the
    // after-effects of one run on the next fall on all alike. The last slot
    // of the rotation is the splash case's twin.
    for (int i = 0; i < settings.runs; ++i) {
        for (int k = 0; k <= exeCount; ++k) {
            const int which = (i + k) % (exeCount + 1);
            if (which == exeCount) {
                if (twin) result.withoutSplash.push_back(twin->sample());
            } else if (children[which]) {
                result.samples[which].push_back(children[which]->sample());
            }
        }
        if (held) result.startToSplash.push_back(held->splashSample(hold));
    }
    if (hold != nullptr) CloseHandle(hold);

    // Writing the report costs time of its own, so these runs stay out of
    // the tables above.
    const Child diagnosed(exe, quoted(exe), folder, folder + L"\\report-diagnosed.txt",
                          folder + L"\\startup-report.txt");
    for (int i = 0; i < settings.phaseRuns; ++i) {
        result.diagnosed.push_back(diagnosed.sample());
        const std::vector<double> times = phaseTimes(readFile(diagnosed.diagnosePath()));
        for (std::size_t p = 0; p < phaseCount; ++p) result.phases[p].push_back(times[p]);
    }
    return result;
}

// The phases' medians, one line each with a column per case, and the
// driver's split of the same runs for comparison.
void printPhases(const std::vector<CaseResult>& results, const Settings& settings)
{
    if (settings.phaseRuns == 0 || results.empty()) return;
    std::printf("\nThe launcher's phases from its start-up report (ZELT_DIAGNOSE), medians of %d runs of\n"
                "their own (not in the tables above; writing the report adds to create->main), ms:\n\n",
                settings.phaseRuns);
    std::printf("%-26s", "phase");
    for (const CaseResult& r : results) std::printf(" %12s", r.what.name.c_str());
    std::printf("\n");
    const auto printRow = [&](const char* title, auto valuesOf) {
        std::printf("%-26s", title);
        for (const CaseResult& r : results) {
            std::vector<double> values = valuesOf(r);
            values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return std::isnan(v); }),
                         values.end());
            if (values.empty()) {
                std::printf(" %12s", "-");
            } else {
                std::printf(" %12.2f", ::median(values));
            }
        }
        std::printf("\n");
    };
    for (std::size_t p = 0; p < phaseCount; ++p) {
        printRow(launcherPhases[p].title, [p](const CaseResult& r) { return r.phases[p]; });
    }
    std::printf("same runs, driver's split:\n");
    printRow("  start->load", [](const CaseResult& r) { return column(r.diagnosed, &Sample::startToLoaded); });
    printRow("  load->create", [](const CaseResult& r) { return column(r.diagnosed, &Sample::loadedToCreate); });
    printRow("  create->main", [](const CaseResult& r) { return column(r.diagnosed, &Sample::createToMain); });
    printRow("  total", [](const CaseResult& r) { return column(r.diagnosed, &Sample::startToMain); });
}

void printSplashResults(const std::vector<CaseResult>& results, bool& allMet)
{
    const auto find = [&](const char* name) {
        return std::find_if(results.begin(), results.end(), [&](const CaseResult& r) { return r.what.name == name; });
    };
    const auto splash = find("splash");
    if (splash == results.end()) return;
    const std::vector<double>& shown = splash->startToSplash;
    std::printf("\nSplash (%dx%d BMP): process start to the window on screen, median %.2f ms (p25..p75 %.2f..%.2f)\n",
                splashWidth, splashHeight, ::median(shown), quantile(shown, 0.25), quantile(shown, 0.75));
    if (splash->has(guiHostExe)) {
        const double guiStart = splash->median(guiHostExe, &Sample::startToLoaded);
        const double over = ::median(shown) - guiStart;
        const bool met = over <= splashOverGuiHostTargetMs;
        allMet = allMet && met;
        std::printf("  over the gui host's start (start->load %.2f ms): %+.2f ms, target <= %.0f ms %s\n", guiStart,
                    over, splashOverGuiHostTargetMs, met ? "met" : "MISSED");
    }
    const std::vector<Sample>& without = splash->withoutSplash;
    if (without.empty()) return;
    const auto apart = [&](double Sample::*field) {
        return splash->median(launcherExe, field) - ::median(column(without, field));
    };
    const double total = apart(&Sample::startToMain);
    const bool met = total <= splashVsPlainTargetMs;
    allMet = allMet && met;
    std::printf("  time to main with the splash against the same launcher without one (interleaved, %.2f ms): %+.2f "
                "ms, target <= %.0f ms %s\n",
                ::median(column(without, &Sample::startToMain)), total, splashVsPlainTargetMs, met ? "met" : "MISSED");
    std::printf("    of which start->load %+.2f, load->create %+.2f, create->main %+.2f ms\n",
                apart(&Sample::startToLoaded), apart(&Sample::loadedToCreate), apart(&Sample::createToMain));
    // Each round's two runs are neighbours in time, so the median of their
    // differences is less moved by the machine's other work.
    const std::vector<Sample>& with = splash->samples[launcherExe];
    const auto paired = [&](double Sample::*field) {
        std::vector<double> differences;
        for (std::size_t i = 0; i < with.size() && i < without.size(); ++i) {
            differences.push_back(with[i].*field - without[i].*field);
        }
        return ::median(differences);
    };
    std::printf("    median of the rounds' differences: %+.2f ms (start->load %+.2f, load->create %+.2f, create->main "
                "%+.2f)\n",
                paired(&Sample::startToMain), paired(&Sample::startToLoaded), paired(&Sample::loadedToCreate),
                paired(&Sample::createToMain));
}

void printResults(const std::vector<CaseResult>& results, const Settings& settings, bool& allMet)
{
    std::printf("\nStart-up, process start to main: medians of %d runs each (after %d warm-ups), interleaved\n\n",
                settings.runs, settings.warmup);
    std::printf("%-22s %9s %9s %9s %6s %9s | %8s %8s %6s | %-20s %s\n", "case", "launcher", "host", "overhead",
                "ratio", "vs plain", "WS zelt", "WS host", "WS +", "time target", "WS target");
    std::printf("%-22s %9s %9s %9s %6s %9s | %8s %8s %6s |\n", "", "ms", "ms", "ms", "", "ms", "MB", "MB", "MB");
    std::optional<double> plainOverhead;
    for (const CaseResult& r : results) {
        const double launcher = r.median(launcherExe, &Sample::startToMain);
        const double host = r.median(hostExe, &Sample::startToMain);
        const double overhead = launcher - host;
        if (r.what.name == "plain") plainOverhead = overhead;
        const double wsLauncher = r.median(launcherExe, &Sample::peakWorkingSetMb);
        const double wsHost = r.median(hostExe, &Sample::peakWorkingSetMb);
        const bool timeMet = overhead <= r.what.overheadTargetMs;
        const bool wsMet = wsLauncher - wsHost <= workingSetTargetMb;
        allMet = allMet && timeMet && wsMet;
        char vsPlain[32] = "";
        if (plainOverhead && r.what.name != "plain") {
            std::snprintf(vsPlain, sizeof vsPlain, "%+.2f", overhead - *plainOverhead);
        }
        char timeTarget[32];
        std::snprintf(timeTarget, sizeof timeTarget, "<= %.0f ms %s", r.what.overheadTargetMs,
                      timeMet ? "met" : "MISSED");
        std::printf("%-22s %9.2f %9.2f %9.2f %6.2f %9s | %8.2f %8.2f %+6.2f | %-20s <= +%.0f MB %s\n",
                    r.what.title.c_str(), launcher, host, overhead, launcher / host, vsPlain, wsLauncher, wsHost,
                    wsLauncher - wsHost, timeTarget, workingSetTargetMb, wsMet ? "met" : "MISSED");
    }

    if (!results.empty() && results.front().has(guiHostExe)) {
        std::printf("\nThe overhead split by the gui host (the minimal host dressed as the launcher: GUI\n"
                    "subsystem, manifest, DLL imports, DefWindowProcW), medians:\n\n");
        std::printf("%-22s %9s %14s %16s | %8s %11s\n", "case", "gui host", "launcher's own", "being a GUI exe",
                    "WS gui", "WS own");
        std::printf("%-22s %9s %14s %16s | %8s %11s\n", "", "ms", "ms", "ms", "MB", "MB");
        for (const CaseResult& r : results) {
            const double launcher = r.median(launcherExe, &Sample::startToMain);
            const double host = r.median(hostExe, &Sample::startToMain);
            const double gui = r.median(guiHostExe, &Sample::startToMain);
            const double wsLauncher = r.median(launcherExe, &Sample::peakWorkingSetMb);
            const double wsGui = r.median(guiHostExe, &Sample::peakWorkingSetMb);
            std::printf("%-22s %9.2f %14.2f %16.2f | %8.2f %+11.2f\n", r.what.title.c_str(), gui, launcher - gui,
                        gui - host, wsGui, wsLauncher - wsGui);
        }
    }

    std::printf("\nWhere the time goes (medians, ms): start = process created, load = jvm.dll loaded,\n"
                "create = JNI_CreateJavaVM entered, main = main entered\n\n");
    std::printf("%-22s %-8s %12s %13s %13s %10s %17s\n", "case", "exe", "start->load", "load->create", "create->main",
                "total", "total p25..p75");
    for (const CaseResult& r : results) {
        bool first = true;
        for (int which = 0; which < exeCount; ++which) {
            const Exe exe = static_cast<Exe>(which);
            if (!r.has(exe)) continue;
            const std::vector<double> total = column(r.samples[exe], &Sample::startToMain);
            std::printf("%-22s %-8s %12.2f %13.2f %13.2f %10.2f %8.2f..%-8.2f\n", first ? r.what.title.c_str() : "",
                        exeNames[exe], r.median(exe, &Sample::startToLoaded), r.median(exe, &Sample::loadedToCreate),
                        r.median(exe, &Sample::createToMain), ::median(total), quantile(total, 0.25),
                        quantile(total, 0.75));
            first = false;
        }
    }
    printSplashResults(results, allMet);
    printPhases(results, settings);
    std::printf("\nClass-path entries the launcher gave the VM:");
    for (const CaseResult& r : results) std::printf(" %s %zu;", r.what.name.c_str(), r.classPathEntries);
    std::printf("\n");
}

void writeSamples(const std::wstring& path, const std::vector<CaseResult>& results)
{
    std::string csv = "case,exe,run,start_to_main_ms,start_to_loaded_ms,loaded_to_create_ms,create_to_main_ms,"
                      "peak_working_set_mb\n";
    for (const CaseResult& r : results) {
        for (int which = 0; which < exeCount; ++which) {
            const std::vector<Sample>& samples = r.samples[which];
            for (std::size_t i = 0; i < samples.size(); ++i) {
                const Sample& s = samples[i];
                char line[256];
                std::snprintf(line, sizeof line, "%s,%s,%zu,%.3f,%.3f,%.3f,%.3f,%.3f\n", r.what.name.c_str(),
                              exeNames[which], i + 1, s.startToMain, s.startToLoaded, s.loadedToCreate,
                              s.createToMain, s.peakWorkingSetMb);
                csv += line;
            }
        }
    }
    writeFile(path, csv);
}

std::vector<std::string> splitCases(const std::wstring& list)
{
    std::vector<std::string> names;
    std::string text = narrow(list);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        if (comma > start) names.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return names;
}

int usage()
{
    std::fprintf(stderr,
                 "usage: zelt_bench [--runs N] [--warmup N] [--phase-runs N] [--jars N] [--keys N] [--cases plain,jars,keys,both,splash]\n"
                 "                  [--gui-host minimal_gui_host.exe] [--samples FILE.csv] [--keep]\n"
                 "                  <zelt64.exe> <minimal_host.exe> <runtime folder>\n");
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    Settings settings;
    std::vector<std::wstring> positional;
    for (int i = 1; i < argc; ++i) {
        const std::wstring argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == L"--runs" && hasValue) {
            settings.runs = std::max(1, _wtoi(argv[++i]));
        } else if (argument == L"--warmup" && hasValue) {
            settings.warmup = std::max(0, _wtoi(argv[++i]));
        } else if (argument == L"--phase-runs" && hasValue) {
            settings.phaseRuns = std::max(0, _wtoi(argv[++i]));
        } else if (argument == L"--jars" && hasValue) {
            settings.jars = std::max(0, _wtoi(argv[++i]));
        } else if (argument == L"--keys" && hasValue) {
            settings.keys = std::max(1, _wtoi(argv[++i]));
        } else if (argument == L"--cases" && hasValue) {
            settings.cases = splitCases(argv[++i]);
        } else if (argument == L"--gui-host" && hasValue) {
            settings.guiHost = argv[++i];
        } else if (argument == L"--samples" && hasValue) {
            settings.samplesFile = argv[++i];
        } else if (argument == L"--keep") {
            settings.keep = true;
        } else if (argument.rfind(L"--", 0) == 0) {
            return usage();
        } else {
            positional.push_back(argument);
        }
    }
    if (positional.size() != 3) return usage();

    const std::map<std::string, Case> known{
        {"plain", {"plain", "plain", false, false, 3.0}},
        {"jars", {"jars", std::to_string(settings.jars) + " jars (lib\\*.jar)", true, false, 10.0}},
        {"keys", {"keys", std::to_string(settings.keys) + " registry keys", false, true, 10.0}},
        {"both", {"both", "jars + keys", true, true, 10.0}},
        {"splash", {"splash", "splash", false, false, 3.0 + splashVsPlainTargetMs, true}},
    };
    std::vector<Case> cases;
    for (const std::string& name : settings.cases) {
        auto found = known.find(name);
        if (found == known.end()) return usage();
        cases.push_back(found->second);
    }

    std::wstring work;
    int status = 0;
    try {
        settings.launcher = fullPath(positional[0]);
        settings.host = fullPath(positional[1]);
        settings.runtime = fullPath(positional[2]);
        if (!settings.guiHost.empty()) settings.guiHost = fullPath(settings.guiHost);
        if (!settings.samplesFile.empty()) settings.samplesFile = fullPath(settings.samplesFile);
        for (const std::wstring& file : {settings.launcher, settings.host, settings.runtime + L"\\bin\\java.dll",
                                         settings.runtime + L"\\bin\\server\\jvm.dll"}) {
            if (!isFile(file)) fail(L"missing: " + file, 0);
        }
        if (!settings.guiHost.empty() && !isFile(settings.guiHost)) fail(L"missing: " + settings.guiHost, 0);

        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        work = fullPath(std::wstring(temp) + L"zelt-bench-" + std::to_wstring(GetCurrentProcessId()));
        makeFolder(work);
        // One copy of the runtime that every case uses, outside the app folders.
        const std::wstring runtimeHome = work + L"\\rt";
        makeFolder(runtimeHome);
        makeFolder(runtimeHome + L"\\bin");
        makeFolder(runtimeHome + L"\\bin\\server");
        copyFile(settings.runtime + L"\\bin\\java.dll", runtimeHome + L"\\bin\\java.dll");
        copyFile(settings.runtime + L"\\bin\\server\\jvm.dll", runtimeHome + L"\\bin\\server\\jvm.dll");

        // Inherited by every child: the test runtime notes its times, and no
        // JAVA_HOME of this machine takes part.
        SetEnvironmentVariableW(L"ZELT_TESTJVM_TIMING", L"1");
        SetEnvironmentVariableW(L"JAVA_HOME", nullptr);

        std::printf("launcher: %s\nhost:     %s\n", narrow(settings.launcher).c_str(), narrow(settings.host).c_str());
        if (!settings.guiHost.empty()) std::printf("gui host: %s\n", narrow(settings.guiHost).c_str());
        std::printf("work:     %s\n", narrow(work).c_str());
        std::vector<CaseResult> results;
        for (const Case& c : cases) {
            std::printf("running %s ...\n", c.title.c_str());
            std::fflush(stdout);
            results.push_back(runCase(settings, c, work, runtimeHome));
        }
        bool allMet = true;
        printResults(results, settings, allMet);
        if (!settings.samplesFile.empty()) {
            writeSamples(settings.samplesFile, results);
            std::printf("Samples: %s\n", narrow(settings.samplesFile).c_str());
        }
        status = allMet ? 0 : 1;
    } catch (const Failure& failure) {
        std::fprintf(stderr, "zelt_bench: %s\n", failure.what());
        status = 2;
    }
    if (!work.empty()) {
        if (settings.keep) {
            std::printf("Kept %s\n", narrow(work).c_str());
        } else {
            removeTree(work);
        }
    }
    return status;
}
