// Self-check of the test runtime: runs each scenario of check_host.cpp in a
// child process against the built JVM libraries and checks the exit code and
// the report. Usage:
//   testjvm_check <testjvm jvm.dll> <testjvm_noboot jvm.dll>
//   testjvm_check host <jvm.dll> <scenario>     (the child's side)
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "check_host.h"
#include "jvm/session/plain/jni_api.h"
#include "report_format.h"
#include "test_report.h"

namespace zelt::testjvm::check {
namespace {

using Check = std::function<std::string(const TestReport&)>;  // empty: passed

struct Scenario {
    std::wstring name;
    bool noBootLookup;
    DWORD exitCode;
    Check check;
    // JAVA_TOOL_OPTIONS and _JAVA_OPTIONS for the child; nullptr: not set.
    const wchar_t* toolOptions = nullptr;
    const wchar_t* javaOptions = nullptr;
};

std::string expect(bool condition, const char* what)
{
    return condition ? std::string() : std::string(what);
}

std::size_t lineOf(const TestReport& report, const std::string& key)
{
    for (std::size_t i = 0; i < report.lines().size(); ++i) {
        if (report.lines()[i].first == key) return i;
    }
    return static_cast<std::size_t>(-1);
}

std::wstring temporaryFile(const std::wstring& name)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + L"testjvm_check_" + std::to_wstring(GetCurrentProcessId()) + L"_" + name + L".txt";
}

std::string readFile(const std::wstring& path)
{
    std::string content;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return content;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) content.append(buffer, read);
    CloseHandle(file);
    return content;
}

// HotSpot's checks of the options, one VM each: the host ends with what
// JNI_CreateJavaVM returned, and a refused option is named in the report.
struct OptionRow {
    const wchar_t* options;  // separated by blanks
    jint created;
    const char* rejected;  // nullptr: none
};

constexpr OptionRow optionRows[] = {
    {L"--frobnicate", JNI_ERR, "--frobnicate"},
    {L"-Xfrobnicate", JNI_ERR, "-Xfrobnicate"},
    {L"-XX:+Frobnicate", JNI_EINVAL, "-XX:+Frobnicate"},
    {L"-XX:UseG1GC", JNI_EINVAL, "-XX:UseG1GC"},
    {L"-XX:+MaxRAMPercentage", JNI_EINVAL, "-XX:+MaxRAMPercentage"},
    {L"-Xmx12q", JNI_EINVAL, "-Xmx12q"},
    {L"-Xmx0", JNI_EINVAL, "-Xmx0"},
    {L"-Xss1025m", JNI_EINVAL, "-Xss1025m"},
    {L"-Xss4g", JNI_EINVAL, "-Xss4g"},
    {L"-Xverify:some", JNI_EINVAL, "-Xverify:some"},
    {L"-Xss1g -Xms64m -Xmx1g -Xmn16m -XX:+UseG1GC -XX:MaxRAMPercentage=50.5 -XX:MaxMetaspaceSize=256m "
     L"-XX:MaxPermSize=256m -XX:HeapDumpPath=C:\\dumps -Xshare:auto -Xlog:gc -ea:com.example... -esa -verbose:gc",
     JNI_OK, nullptr},
};

Scenario optionScenario(const OptionRow& row)
{
    return {std::wstring(L"options ") + row.options, false, static_cast<DWORD>(row.created),
            [row](const TestReport& r) {
                const bool rejected = row.rejected != nullptr;
                return expect(r.has("create.rejected") == rejected &&
                                  (!rejected || r.bytes("create.rejected") == row.rejected),
                              "the option refused");
            }};
}

// The variables HotSpot reads itself, as java 17 reads them, around the
// host's own options (-Dcmd=1 and the hooks): words between blanks, where
// quotes of either kind group and go; set but empty, the variable is still
// picked up.
struct VariableRow {
    const wchar_t* toolOptions;
    const wchar_t* javaOptions;
    jint created;
    std::vector<std::string> parsed;  // when created
    const char* rejected;             // nullptr: none
};

const VariableRow variableRows[] = {
    {L"-Da=1  \"-Db=two words\" -Dc='x\"y'z", L"-Dd=4", JNI_OK,
     {"-Da=1", "-Db=two words", "-Dc=x\"yz", "-Dcmd=1", "abort", "exit", "-Dd=4"}, nullptr},
    {L"", L" \t ", JNI_OK, {"-Dcmd=1", "abort", "exit"}, nullptr},
    {L"-Da=\"b", L"-Dd=4", JNI_ERR, {}, nullptr},
    {nullptr, L"\"\" -Db", JNI_ERR, {}, ""},
    {L"--frobnicate", nullptr, JNI_ERR, {}, "--frobnicate"},
};

Scenario variableScenario(const VariableRow& row)
{
    const auto check = [row](const TestReport& r) {
        const bool rejected = row.rejected != nullptr;
        // A quote left open stops the creation before the next variable.
        const bool unmatched = row.created != JNI_OK && !rejected;
        std::string why = expect(r.has("picked.JAVA_TOOL_OPTIONS") == (row.toolOptions != nullptr) &&
                                     r.has("picked._JAVA_OPTIONS") == (row.javaOptions != nullptr && !unmatched),
                                 "the variables picked up");
        if (row.created == JNI_OK) why += expect(r.parsedOptions() == row.parsed, " the options in their order");
        why += expect(r.has("create.rejected") == rejected && (!rejected || r.bytes("create.rejected") == row.rejected),
                      " the option refused");
        return why;
    };
    return {L"options -Dcmd=1", false, static_cast<DWORD>(row.created), check, row.toolOptions, row.javaOptions};
}

std::vector<Scenario> scenarios(const std::wstring& errorFile)
{
    std::vector<std::u16string> sample = {u"plain", u"", u"with space", u"\u0391\u03B8\u03AE\u03BD\u03B1",
                                          u"\u6771\u4EAC", u"\U0001F600", std::u16string(1, char16_t(0xD800))};
    std::vector<Scenario> scenarios = {
        {L"report", false, 0,
         [sample](const TestReport& r) {
             std::vector<ReportedOption> options = r.options();
             std::string why = expect(r.arguments() == sample, "arguments differ");
             why += expect(r.value("main.classFoundBy") == "checkAndLoadMain", " main class not via checkAndLoadMain");
             why += expect(r.units("helper.name") == u"zelt.test.Report", " helper name");
             // Windows HotSpot's default is 0: the thread gets its executable's 1 MB.
             why += expect(r.number("defaultArgs.javaStackSize") == 0 && r.number("main.stackReserve") == 1048576,
                           (" stack reserve " + r.value("main.stackReserve")).c_str());
             why += expect(!r.flag("main.onMainThread") && r.flag("main.onCreateThread"), " main thread");
             why += expect(options.size() == 4 && options[0].text == "-Djava.class.path=C:\\app\\app.jar;" &&
                               !options[0].extraInfo && options[2].text == "abort" && options[2].extraInfo &&
                               options[3].text == "exit" && options[3].extraInfo,
                           " options");
             why += expect(r.value("create.version") == "0x00010002" && !r.flag("create.ignoreUnrecognized"), " version");
             why += expect(r.value("defaultArgs.version") == "0x00010001", " default args version");
             why += expect(r.flag("destroy.onMainThread") && r.number("destroy.result") == 0, " destroy");
             why += expect(r.has("env.Path") && !r.units("cwd").empty(), " environment");
             return why;
         }},
        {L"noboot", true, 0,
         [](const TestReport& r) {
             return expect(r.value("main.classFoundBy") == "FindClass" && !r.has("bootLookup"), "plain lookup");
         }},
        {L"noclasspath", false, 21,
         [](const TestReport& r) {
             return expect(r.bytes("findClass.missing") == "zelt/test/Report" && !r.flag("helper.found") &&
                               r.value("exception.described") == "java.lang.NoClassDefFoundError",
                           "missing class");
         }},
        {L"exit3", false, 3,
         [](const TestReport& r) {
             return expect(r.number("exit.code") == 3 && r.flag("exit.hook") && r.flag("exit.hookReturned") &&
                               !r.has("destroy.thread"),
                           "exit");
         }},
        {L"linger", false, 0,
         [](const TestReport& r) {
             return expect(r.has("destroy.waitingFor") && lineOf(r, "linger.done") < lineOf(r, "destroy.result"),
                           "DestroyJavaVM did not wait");
         }},
        {L"nomain", false, 22,
         [](const TestReport& r) {
             return expect(r.value("exception.described") == "java.lang.NoSuchMethodError", "no main");
         }},
        // The JVM thread ends without detaching: a real VM would wait for ever.
        {L"abandon", false, abandonedExitCode,
         [](const TestReport& r) {
             return expect(r.has("destroy.abandoned") && !r.has("destroy.result"), "abandoned thread");
         }},
        {L"nomainquiet", false, 23,
         [](const TestReport& r) { return expect(!r.has("exception.described"), "quiet lookup failure"); }},
        {L"thrower", false, 0,
         [](const TestReport& r) {
             return expect(r.value("detach.uncaught") == "java.lang.IllegalStateException", "uncaught at detach");
         }},
        // The exit code says the trace read back was the expected one.
        {L"describe", false, 0,
         [](const TestReport& r) {
             return expect(r.has("thrower.thrown") && r.has("exception.cleared") && !r.has("detach.uncaught"),
                           "the exception was cleared before printStackTrace");
         }},
        {L"redirect", false, 0,
         [errorFile](const TestReport& r) {
             std::wstring wide = errorFile;
             return expect(readFile(errorFile) == "java.lang.NoClassDefFoundError: zelt/test/Missing\r\n" &&
                               r.units("stream.err") == std::u16string(wide.begin(), wide.end()),
                           "redirected System.err");
         }},
        {L"secondary", false, 0,
         [](const TestReport& r) {
             return expect(r.value("secondary.1.form") == "int" &&
                               r.secondaryArguments(1) == std::vector<std::u16string>{u"a", u"b c"} &&
                               r.value("secondary.1.thread") != r.value("main.thread"),
                           "secondaryMain");
         }},

        {L"forced", false, 0, [](const TestReport& r) { return expect(r.number("create.result") == -7, "forced"); }},
        {L"trap", false, trapExitCode,
         [](const TestReport& r) { return expect(r.value("trap") == "JNIEnv[176] NewByteArray", "trap report"); }},
        {L"pending", false, misuseExitCode,
         [](const TestReport& r) {
             return expect(r.value("misuse") == "FindClass: called with an exception pending", "pending exception");
         }},
        {L"detachinjava", false, misuseExitCode,
         [](const TestReport& r) {
             return expect(r.value("misuse") == "DetachCurrentThread: called from inside Java code", "detach in Java");
         }},
        {L"destroytwice", false, misuseExitCode,
         [](const TestReport& r) {
             return expect(r.value("misuse") == "DestroyJavaVM: called after DestroyJavaVM", "second destroy");
         }},
        {L"attachafter", false, misuseExitCode,
         [](const TestReport& r) {
             return expect(r.value("misuse") == "AttachCurrentThread: called after DestroyJavaVM", "attach after");
         }},
        {L"misuse", false, misuseExitCode,
         [](const TestReport& r) { return expect(r.value("misuse").find("deleted") != std::string::npos, "misuse"); }},
        {L"wrongthread", false, misuseExitCode,
         [](const TestReport& r) {
             const std::string text = r.value("misuse");
             return expect(text.rfind("FindClass: JNIEnv of thread ", 0) == 0 && text.find(" used on thread ") != std::string::npos,
                           "JNIEnv of another thread");
         }},
        {L"foreignlocal", false, misuseExitCode,
         [](const TestReport& r) {
             return expect(r.value("misuse") == "GetMethodID: local reference of another thread", "foreign local reference");
         }},
        {L"afterdetach", false, misuseExitCode,
         [](const TestReport& r) {
             return expect(r.value("misuse") == "FindClass: JNIEnv used after its thread detached", "JNIEnv after detach");
         }},
        {L"wrongkind", false, misuseExitCode,
         [](const TestReport& r) {
             return expect(r.value("misuse") == "CallVoidMethod: method ID of the other kind (static/instance)",
                           "static method called as an instance one");
         }},
        {L"wrongresult", false, misuseExitCode,
         [](const TestReport& r) {
             return expect(r.value("misuse") == "CallStaticIntMethod: main([Ljava/lang/String;)V has another result type",
                           "void method called for an int");
         }},
    };
    for (const OptionRow& row : optionRows) scenarios.push_back(optionScenario(row));
    for (const VariableRow& row : variableRows) scenarios.push_back(variableScenario(row));
    // An initial heap above the maximum: HotSpot gives up while it starts,
    // calls the abort hook and ends the process with 1.
    scenarios.push_back({L"options -Xms2g -Xmx1g", false, 1, [](const TestReport& r) {
                             return expect(r.flag("create.aborted") && r.flag("abort.hook") &&
                                               r.flag("abort.hookReturned") && !r.has("create.result"),
                                           "aborted");
                         }});
    return scenarios;
}

DWORD runChild(const std::wstring& library, const std::wstring& scenario)
{
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\" host \"" + library + L"\" \"" + scenario + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(self, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        return 0xFFFFFFFF;
    DWORD code = 0xFFFFFFFE;
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &code);
    else TerminateProcess(process.hProcess, code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

int runAll(const std::wstring& library, const std::wstring& noBootLibrary)
{
    std::wstring errorFile = temporaryFile(L"stderr");
    SetEnvironmentVariableW(L"ZELT_CHECK_ERR_FILE", errorFile.c_str());
    int passed = 0;
    int failed = 0;
    int index = 0;
    for (const Scenario& scenario : scenarios(errorFile)) {
        std::wstring reportFile = temporaryFile(std::to_wstring(++index));
        DeleteFileW(reportFile.c_str());
        SetEnvironmentVariableW(L"ZELT_TESTJVM_REPORT", reportFile.c_str());
        SetEnvironmentVariableW(L"JAVA_TOOL_OPTIONS", scenario.toolOptions);
        SetEnvironmentVariableW(L"_JAVA_OPTIONS", scenario.javaOptions);
        DWORD code = runChild(scenario.noBootLookup ? noBootLibrary : library, scenario.name);
        TestReport report = TestReport::load(std::filesystem::path(reportFile));
        std::string why = code == scenario.exitCode ? scenario.check(report)
                                                    : "exit code " + std::to_string(code) + ", expected " +
                                                          std::to_string(scenario.exitCode);
        std::printf("%s %ls%s%s\n", why.empty() ? "PASS" : "FAIL", scenario.name.c_str(), why.empty() ? "" : ": ",
                    why.c_str());
        (why.empty() ? passed : failed) += 1;
        DeleteFileW(reportFile.c_str());
    }
    DeleteFileW(errorFile.c_str());
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}

}  // namespace
}  // namespace zelt::testjvm::check

int wmain(int argc, wchar_t** argv)
{
    using namespace zelt::testjvm::check;
    if (argc == 4 && std::wstring(argv[1]) == L"host") return runHost(argv[2], argv[3]);
    if (argc != 3) {
        std::fprintf(stderr, "usage: testjvm_check <testjvm jvm.dll> <testjvm_noboot jvm.dll>\n");
        return 2;
    }
    return runAll(argv[1], argv[2]);
}
