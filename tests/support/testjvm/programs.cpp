// The test programs: main classes that record what they received in the
// report and then do the one thing each is named for.
#include <windows.h>

#include <atomic>
#include <cstdio>

#include "classes.h"
#include "launcher_helper.h"
#include "report_writer.h"
#include "timing.h"
#include "vm.h"

namespace zelt::testjvm {
namespace {

std::u16string units(const std::wstring& text)
{
    return std::u16string(text.begin(), text.end());
}

void recordEnvironment(const wchar_t* name)
{
    std::wstring value(256, L'\0');
    for (;;) {
        SetLastError(ERROR_SUCCESS);
        DWORD length = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
        if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return;
        if (length < value.size()) {
            value.resize(length);
            break;
        }
        value.resize(length);
    }
    std::string key = "env.";
    for (const wchar_t* c = name; *c != 0; ++c) key += static_cast<char>(*c);
    reportUnits(key, units(value));
}

void recordCurrentDirectory()
{
    DWORD length = GetCurrentDirectoryW(0, nullptr);
    std::wstring directory(length, L'\0');
    length = GetCurrentDirectoryW(length, directory.data());
    directory.resize(length);
    reportUnits("cwd", units(directory));
}

void recordArguments(const std::string& prefix, Object* array)
{
    if (array == nullptr) {
        reportNumber(prefix + "count", -1);
        return;
    }
    reportNumber(prefix + "count", static_cast<std::int64_t>(array->elements.size()));
    for (std::size_t i = 0; i < array->elements.size(); ++i) {
        Object* element = array->elements[i];
        std::string key = prefix + std::to_string(i);
        if (element == nullptr) {
            report(key + ".null", "1");
        } else {
            reportUnits(key, element->chars);
        }
    }
}

void startLinger(long long milliseconds)
{
    startProgramThread("Thread-linger", [milliseconds] {
        reportNumber("linger.started", GetCurrentThreadId());
        Sleep(static_cast<DWORD>(milliseconds));
        reportNumber("linger.done", GetCurrentThreadId());
    });
}

// The process's explicit AppUserModelID as Windows gives it back, with the
// call's result; shell32 is loaded only for this.
void recordAppUserModelId()
{
    using GetId = HRESULT(WINAPI*)(PWSTR*);
    using FreeMemory = void(WINAPI*)(void*);
    HMODULE shell = LoadLibraryW(L"shell32.dll");
    HMODULE ole = LoadLibraryW(L"ole32.dll");
    auto getId = shell ? reinterpret_cast<GetId>(
                             reinterpret_cast<void*>(GetProcAddress(shell, "GetCurrentProcessExplicitAppUserModelID")))
                       : nullptr;
    auto freeMemory = ole ? reinterpret_cast<FreeMemory>(reinterpret_cast<void*>(GetProcAddress(ole, "CoTaskMemFree")))
                          : nullptr;
    if (getId == nullptr || freeMemory == nullptr) {
        report("appId.result", "missing");
        return;
    }
    PWSTR id = nullptr;
    const HRESULT result = getId(&id);
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(result));
    report("appId.result", text);
    if (SUCCEEDED(result) && id != nullptr) reportUnits("appId", units(id));
    if (id != nullptr) freeMemory(id);
}

// What every program records on entry to main.
void recordMain(Invocation& call)
{
    recordMainTiming();
    DWORD self = GetCurrentThreadId();
    report("main.class", call.method.owner->name);
    report("main.classFoundBy", call.classRef != nullptr ? call.classRef->origin : "");
    reportNumber("main.thread", self);
    reportFlag("main.onMainThread", self == processMainThreadId());
    reportFlag("main.onCreateThread", self == vm().createThreadId);
    reportNumber("main.stackReserve", static_cast<std::int64_t>(currentStackReserve()));
    reportFlag("main.instance", call.self != nullptr);
    // A main without parameters receives no array at all.
    if (call.args.empty()) {
        report("arg.none", "1");
    } else {
        recordArguments("arg.", call.object(0));
    }
    recordEnvironment(L"ZELT_JVM_PATH");
    recordEnvironment(L"ZELT_JVM_HOME");
    recordEnvironment(L"Path");
    recordCurrentDirectory();
    const std::string* recordAppId = property("zelt.test.recordAppId");
    if (recordAppId != nullptr && *recordAppId == "true") recordAppUserModelId();
    long long linger = propertyNumber("zelt.test.lingerMs", 0);
    if (linger > 0) startLinger(linger);
}

jvalue reportMain(Invocation& call)
{
    recordMain(call);
    printOut(dottedName(call.method.owner->name) + " out\r\n");
    printErr(dottedName(call.method.owner->name) + " err\r\n");
    return jvalue{};
}

jvalue constructed(Invocation& call)
{
    report("main.constructed", call.method.owner->name);
    return jvalue{};
}

jvalue throwerMain(Invocation& call)
{
    recordMain(call);
    Object* args = call.object(0);
    std::u16string message = u"thrown by zelt.test.Thrower";
    if (args != nullptr && !args->elements.empty() && args->elements[0] != nullptr) message = args->elements[0]->chars;
    report("thrower.thrown", "java.lang.IllegalStateException");
    throwNew(call.thread, "java/lang/IllegalStateException", message, "zelt.test.Thrower.main(Thrower.java)");
    return jvalue{};
}

jvalue exit3Main(Invocation& call)
{
    recordMain(call);
    systemExit(3);
}

// The first argument as a decimal number, optionally negative; 0 without one.
jint firstArgumentNumber(Invocation& call)
{
    Object* args = call.object(0);
    if (args == nullptr || args->elements.empty() || args->elements[0] == nullptr) return 0;
    const std::u16string& text = args->elements[0]->chars;
    const bool negative = !text.empty() && text[0] == u'-';
    jint number = 0;
    for (size_t i = negative ? 1 : 0; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') return 0;
        number = number * 10 + (text[i] - u'0');
    }
    return negative ? -number : number;
}

jvalue exitWithMain(Invocation& call)
{
    recordMain(call);
    systemExit(firstArgumentNumber(call));
}

// Reads System.in to its end and writes it back to System.out.
jvalue echoMain(Invocation& call)
{
    recordMain(call);
    std::string input;
    const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    char buffer[4096];
    DWORD read = 0;
    while (in != nullptr && in != INVALID_HANDLE_VALUE && ReadFile(in, buffer, sizeof buffer, &read, nullptr) &&
           read > 0) {
        input.append(buffer, read);
    }
    reportNumber("echo.bytes", static_cast<std::int64_t>(input.size()));
    printOut("echo: " + input);
    return jvalue{};
}

// A line in four scripts and an emoji (a surrogate pair).
constexpr const char* unicodeLine = "Gr\xC3\xBC\xC3\x9F\x65 \xCE\xBA\xCF\x8C\xCF\x83\xCE\xBC\xCE\xB5 "
                                    "\xD0\xBC\xD0\xB8\xD1\x80 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80\r\n";

jvalue unicodeMain(Invocation& call)
{
    recordMain(call);
    printOut(unicodeLine);
    return jvalue{};
}

// Prints "ready", sets the event that -Dzelt.test.readyEvent names and waits
// for ever, so that only an event from outside ends the program.
jvalue waitMain(Invocation& call)
{
    recordMain(call);
    printOut("ready\r\n");
    if (const std::string* name = property("zelt.test.readyEvent")) {
        HANDLE ready = CreateEventA(nullptr, TRUE, TRUE, name->c_str());
        if (ready != nullptr) SetEvent(ready);
    }
    Sleep(INFINITE);
    return jvalue{};
}

// System.exit with -Dzelt.test.exitCode; with -Dzelt.test.exitOnce=PATH
// only while no file lies at PATH, which it makes first, so that the next
// run returns from main, or ends with -Dzelt.test.thenExitCode when that is
// set. Each run tells on System.out and System.err how it ends.
jvalue exitCodeMain(Invocation& call)
{
    recordMain(call);
    jint code = static_cast<jint>(propertyNumber("zelt.test.exitCode", 0));
    if (const std::string* once = property("zelt.test.exitOnce")) {
        HANDLE marker = CreateFileA(once->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (marker != INVALID_HANDLE_VALUE) {
            CloseHandle(marker);
        } else if (property("zelt.test.thenExitCode") != nullptr) {
            code = static_cast<jint>(propertyNumber("zelt.test.thenExitCode", 0));
        } else {
            printOut("zelt.test.ExitCode returns\r\n");
            printErr("zelt.test.ExitCode returns\r\n");
            return jvalue{};
        }
    }
    const std::string line = "zelt.test.ExitCode exits with " + std::to_string(code) + "\r\n";
    printOut(line);
    printErr(line);
    systemExit(code);
}

jvalue abortMain(Invocation& call)
{
    recordMain(call);
    vmAbort(3);
}

jvalue lingerMain(Invocation& call)
{
    recordMain(call);
    if (property("zelt.test.lingerMs") == nullptr) startLinger(1500);
    return jvalue{};
}

// A server as a service runs it: main starts a non-daemon thread that serves
// until the static stop(String[]) tells it to end (with
// -Dzelt.test.stopThrows=true, stop throws instead).
HANDLE serverStop()
{
    static const HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    return event;
}

jvalue stoppableMain(Invocation& call)
{
    recordMain(call);
    startProgramThread("Thread-server", [] {
        reportNumber("server.started", GetCurrentThreadId());
        WaitForSingleObject(serverStop(), INFINITE);
        report("server.done", "1");
    });
    return jvalue{};
}

jvalue stoppableStop(Invocation& call)
{
    reportNumber("stop.thread", GetCurrentThreadId());
    reportFlag("stop.daemon", call.thread.daemon);
    Object* args = call.object(0);
    reportNumber("stop.args", args != nullptr ? static_cast<long long>(args->elements.size()) : -1);
    const std::string* throws = property("zelt.test.stopThrows");
    if (throws != nullptr && *throws == "true") {
        throwNew(call.thread, "java/lang/IllegalStateException", u"stop refused");
        return jvalue{};
    }
    SetEvent(serverStop());
    return jvalue{};
}

std::atomic<int> secondaryCalls{0};

std::string recordSecondary(Invocation& call, const char* form)
{
    int number = ++secondaryCalls;
    reportNumber("secondary.call", number);
    std::string prefix = "secondary." + std::to_string(number) + ".";
    report(prefix + "form", form);
    reportNumber(prefix + "thread", GetCurrentThreadId());
    reportFlag(prefix + "daemon", call.thread.daemon);
    if (isShuttingDown()) reportFlag(prefix + "duringShutdown", true);
    recordArguments(prefix + "arg.", call.object(0));
    return prefix;
}

jvalue secondaryVoid(Invocation& call)
{
    recordSecondary(call, "void");
    return jvalue{};
}

// With -Dzelt.test.secondaryResult=arg0 the result is the first argument
// read as a decimal number, so that each caller can expect its own answer.
jint secondaryResult(Invocation& call)
{
    const std::string* setting = property("zelt.test.secondaryResult");
    if (setting == nullptr || *setting != "arg0") {
        return static_cast<jint>(propertyNumber("zelt.test.secondaryResult", 42));
    }
    Object* args = call.object(0);
    if (args == nullptr || args->elements.empty() || args->elements[0] == nullptr) return -2;
    jint number = 0;
    for (char16_t unit : args->elements[0]->chars) {
        if (unit < u'0' || unit > u'9') return -2;
        number = number * 10 + (unit - u'0');
    }
    return number;
}

jvalue secondaryInt(Invocation& call)
{
    recordSecondary(call, "int");
    jvalue value{};
    value.i = secondaryResult(call);
    return value;
}

jvalue secondaryThrows(Invocation& call)
{
    recordSecondary(call, "int");
    throwNew(call.thread, "java/lang/IllegalStateException", u"thrown by secondaryMain",
             "zelt.test.SecondaryThrows.secondaryMain(SecondaryThrows.java)");
    return jvalue{};
}

constexpr const char* mainSignature = "([Ljava/lang/String;)V";
constexpr const char* secondaryVoidSignature = "([Ljava/lang/String;)V";
constexpr const char* secondaryIntSignature = "([Ljava/lang/String;)I";

}  // namespace

jvalue fxHelperMain(Invocation& call)
{
    const ClassInfo* application = mainChoice().fxApplication;
    report("fx.application", application != nullptr ? application->name : "");
    return reportMain(call);
}

std::vector<ClassDefinition> programClassDefinitions()
{
    return {
        {"zelt/test/Report", "java/lang/Object",
         {{"main", mainSignature, true, reportMain}, {"secondaryMain", secondaryVoidSignature, true, secondaryVoid}}},
        {"zelt/test/ReportInt", "java/lang/Object",
         {{"main", mainSignature, true, reportMain}, {"secondaryMain", secondaryIntSignature, true, secondaryInt}}},
        {"zelt/test/ReportOnly", "java/lang/Object", {{"main", mainSignature, true, reportMain}}},
        {"zelt/test/SecondaryThrows", "java/lang/Object",
         {{"main", mainSignature, true, reportMain}, {"secondaryMain", secondaryIntSignature, true, secondaryThrows}}},
        {"zelt/test/Thrower", "java/lang/Object", {{"main", mainSignature, true, throwerMain}}},
        {"zelt/test/Exit3", "java/lang/Object", {{"main", mainSignature, true, exit3Main}}},
        {"zelt/test/Abort", "java/lang/Object", {{"main", mainSignature, true, abortMain}}},
        {"zelt/test/ExitWith", "java/lang/Object", {{"main", mainSignature, true, exitWithMain}}},
        {"zelt/test/Echo", "java/lang/Object", {{"main", mainSignature, true, echoMain}}},
        {"zelt/test/Unicode", "java/lang/Object", {{"main", mainSignature, true, unicodeMain}}},
        {"zelt/test/Wait", "java/lang/Object", {{"main", mainSignature, true, waitMain}}},
        {"zelt/test/ExitCode", "java/lang/Object",
         {{"main", mainSignature, true, exitCodeMain}, {"secondaryMain", secondaryVoidSignature, true, secondaryVoid}}},
        {"zelt/test/Linger", "java/lang/Object",
         {{"main", mainSignature, true, lingerMain}, {"secondaryMain", secondaryVoidSignature, true, secondaryVoid}}},
        {"zelt/test/Stoppable", "java/lang/Object",
         {{"main", mainSignature, true, stoppableMain}, {"stop", mainSignature, true, stoppableStop}}},
        {"zelt/test/NoMain", "java/lang/Object", {{"notMain", mainSignature, true, reportMain}}},
        {"zelt/test/NoMainQuiet", "java/lang/Object", {}, ObjectKind::plain, true},
        // The main methods of Java 21 (preview) and 25: an instance main, a
        // main without parameters, both; and a JavaFX application without main.
        {"zelt/test/InstanceMain", "java/lang/Object",
         {{"<init>", "()V", false, constructed}, {"main", mainSignature, false, reportMain}}},
        {"zelt/test/StaticNoArgMain", "java/lang/Object", {{"main", "()V", true, reportMain}}},
        {"zelt/test/InstanceNoArgMain", "java/lang/Object",
         {{"<init>", "()V", false, constructed}, {"main", "()V", false, reportMain}}},
        {"zelt/test/InstanceNoConstructor", "java/lang/Object", {{"main", mainSignature, false, reportMain}}},
        {"zelt/test/FxApp", "javafx/application/Application", {}},
    };
}

}  // namespace zelt::testjvm
