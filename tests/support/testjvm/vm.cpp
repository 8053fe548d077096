#include "vm.h"

#include <windows.h>

#include <atomic>
#include <tlhelp32.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "class_data.h"
#include "classes.h"
#include "options.h"
#include "report_writer.h"
#include "timing.h"
#include "traps.h"

namespace zelt::testjvm {
namespace {

// Windows HotSpot's ThreadStackSize is 0: a thread gets its executable's
// default stack, and JNI_GetDefaultJavaVMInitArgs reports 0.
constexpr jint defaultJavaStackSize = 0;

std::string hex32(jint value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

bool isSupportedVersion(jint version)
{
    static constexpr jint versions[] = {JNI_VERSION_1_2, JNI_VERSION_1_4, JNI_VERSION_1_6, JNI_VERSION_1_8,
                                        JNI_VERSION_9,   JNI_VERSION_10,  JNI_VERSION_19,  JNI_VERSION_20,
                                        JNI_VERSION_21};
    for (jint supported : versions) {
        if (version == supported) return true;
    }
    return false;
}

jint finishCreate(jint result)
{
    reportNumber("create.result", result);
    return result;
}

// An option as HotSpot parses it: the launcher's, or a word of one of the
// variables it reads itself (without extra information).
struct ParsedOption {
    std::string_view text;
    void* extraInfo = nullptr;
};

std::string_view optionText(const JavaVMOption& option)
{
    return option.optionString != nullptr ? option.optionString : "";
}

// What the test runtime makes of an option; a later one overrides an
// earlier one of its kind, as in HotSpot.
void applyOption(VmState& state, const ParsedOption& option)
{
    const std::string_view text = option.text;
    if (text == "exit") state.exitHook = reinterpret_cast<JniExitHook>(option.extraInfo);
    if (text == "abort") state.abortHook = reinterpret_cast<JniAbortHook>(option.extraInfo);
    if (text == "vfprintf") state.vfprintfHook = reinterpret_cast<JniVfprintfHook>(option.extraInfo);
    if (text == "--enable-preview") state.preview = true;
    if (startsWith(text, "-D")) {
        std::string_view definition = text.substr(2);
        std::size_t equals = definition.find('=');
        std::string name(definition.substr(0, equals));
        std::string value(equals == std::string_view::npos ? std::string_view() : definition.substr(equals + 1));
        if (name == "java.class.path") state.classPathSet = !value.empty();
        if (name == "zelt.test.report") useReportPathFromOption(value);
        state.properties[name] = value;
    }
}

// Records the launcher's option and applies it at once, so that the report
// path it may name holds even a creation that fails early.
void takeOption(VmState& state, int index, const JavaVMOption& option)
{
    std::string key = "option." + std::to_string(index);
    reportBytes(key, optionText(option));
    reportFlag(key + ".extraInfo", option.extraInfo != nullptr);
    applyOption(state, {optionText(option), option.extraInfo});
}

// The environment as the VM's C runtime holds it: a copy taken while the
// library loads, as a C runtime that loads with the VM takes one. A launcher
// that changes a variable only after loading the VM is not heard.
std::optional<std::string> environmentAtLoad(const char* name)
{
    const DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
    if (size == 0) return std::nullopt;
    std::string value(size, '\0');
    const DWORD length = GetEnvironmentVariableA(name, value.data(), size);
    value.resize(length < size ? length : 0);
    return value;
}

// The variables HotSpot reads itself inside JNI_CreateJavaVM, whatever the
// launcher passed: the words of the first come before the launcher's
// options, those of the second after them.
struct OptionsVariable {
    const char* name;
    const char* reportKey;
    std::optional<std::string> value;
};

const OptionsVariable toolOptions{"JAVA_TOOL_OPTIONS", "toolOption", environmentAtLoad("JAVA_TOOL_OPTIONS")};
const OptionsVariable javaOptions{"_JAVA_OPTIONS", "javaOption", environmentAtLoad("_JAVA_OPTIONS")};

// Tells and cuts the variable as HotSpot does, before it looks at any
// option; false, after its message, for a quote left open.
bool pickUp(const OptionsVariable& variable, std::vector<std::string>& words)
{
    if (!variable.value) return true;
    // The launcher's vfprintf hook is not known yet: straight to stderr.
    writeStandardError("Picked up " + std::string(variable.name) + ": " + *variable.value + "\n");
    reportBytes(std::string("picked.") + variable.name, *variable.value);
    std::optional<std::vector<std::string>> split = splitOptionsVariable(*variable.value);
    if (!split) {
        writeStandardError("Unmatched quote in " + std::string(variable.name) + "\n");
        return false;
    }
    const std::string key = variable.reportKey;
    reportNumber(key + ".count", static_cast<std::int64_t>(split->size()));
    for (std::size_t i = 0; i < split->size(); ++i) reportBytes(key + "." + std::to_string(i), (*split)[i]);
    words = std::move(*split);
    return true;
}

std::vector<ParsedOption> inParsingOrder(const std::vector<std::string>& before, const JavaVMInitArgs& args,
                                         const std::vector<std::string>& after)
{
    std::vector<ParsedOption> options;
    for (const std::string& word : before) options.push_back({word});
    for (int i = 0; i < args.nOptions; ++i) options.push_back({optionText(args.options[i]), args.options[i].extraInfo});
    for (const std::string& word : after) options.push_back({word});
    return options;
}

// HotSpot's checks, option by option, then the heap sizes together: JNI_OK,
// or what JNI_CreateJavaVM returns. A heap that cannot be set up ends the
// process as HotSpot does during its initialisation.
jint checkOptions(const std::vector<ParsedOption>& options, bool ignoreUnrecognized)
{
    HeapSizes heap;
    for (const ParsedOption& option : options) {
        const OptionVerdict verdict = checkOption(option.text, ignoreUnrecognized, heap);
        if (!verdict.output.empty()) vmPrint(verdict.output);
        if (verdict.result != JNI_OK) {
            reportBytes("create.rejected", option.text);
            return verdict.result;
        }
    }
    const std::string inconsistency = heapInconsistency(heap);
    if (inconsistency.empty()) return JNI_OK;
    vmPrint(inconsistency);
    report("create.aborted", "1");
    // HotSpot's os::abort without a core dump ends a Windows process with 1.
    vmAbort(1);
}

// -Dzelt.test.loadLibrary=a.dll,b.dll: loads each by its bare name, as a
// Java program's native library loads its dependencies, and reports whether
// the process's DLL search found it.
void probeLibraryLoads()
{
    const std::string* names = property("zelt.test.loadLibrary");
    if (names == nullptr) return;
    for (std::size_t start = 0; start <= names->size();) {
        std::size_t end = names->find(',', start);
        if (end == std::string::npos) end = names->size();
        std::string name = names->substr(start, end - start);
        if (!name.empty()) reportFlag("load." + name, LoadLibraryA(name.c_str()) != nullptr);
        start = end + 1;
    }
}

// The hook takes a va_list; HotSpot hands it a format and its arguments.
void callVfprintfHook(JniVfprintfHook hook, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    hook(stderr, format, arguments);
    va_end(arguments);
}

}  // namespace

void vmPrint(const std::string& text)
{
    const JniVfprintfHook hook = vm().vfprintfHook;
    if (hook == nullptr) {
        writeStandardError(text);
        return;
    }
    // The text as an argument, never as the format: it may hold a "%".
    reportBytes("vm.printed", text);
    callVfprintfHook(hook, "%s%s", text.c_str(), "");
}

VmState& vm()
{
    static VmState state;
    return state;
}

jint createVm(JavaVM** vmOut, void** envOut, void* rawArgs)
{
    noteCreateEntered();
    VmState& state = vm();
    DWORD self = GetCurrentThreadId();
    reportNumber("create.thread", self);
    reportFlag("create.onMainThread", self == processMainThreadId());
    if (vmOut == nullptr || envOut == nullptr || rawArgs == nullptr) return finishCreate(JNI_EINVAL);
    *vmOut = nullptr;
    *envOut = nullptr;
    // One VM per process, and none again after it was destroyed.
    if (state.created) return finishCreate(state.destroyed ? JNI_ERR : JNI_EEXIST);
    const JavaVMInitArgs& args = *static_cast<const JavaVMInitArgs*>(rawArgs);
    report("create.version", hex32(args.version));
    reportFlag("create.ignoreUnrecognized", args.ignoreUnrecognized != JNI_FALSE);
    reportNumber("option.count", args.nOptions);

    for (int i = 0; i < args.nOptions; ++i) takeOption(state, i, args.options[i]);
    if (!isSupportedVersion(args.version)) return finishCreate(JNI_EVERSION);
    std::vector<std::string> before;
    std::vector<std::string> after;
    if (!pickUp(toolOptions, before) || !pickUp(javaOptions, after)) return finishCreate(JNI_ERR);
    const std::vector<ParsedOption> options = inParsingOrder(before, args, after);
    for (const ParsedOption& option : options) applyOption(state, option);
    std::vector<std::string> texts;
    for (const ParsedOption& option : options) texts.emplace_back(option.text);
    if (const jint taken = takeClassDataOptions(texts); taken != JNI_OK) return finishCreate(taken);
    if (const jint checked = checkOptions(options, args.ignoreUnrecognized != JNI_FALSE); checked != JNI_OK) {
        return finishCreate(checked);
    }
    // So that a scenario can look at the launcher while the VM "starts".
    holdUntilReleased("zelt.test.holdEvent", "create.held");
    jint forced = static_cast<jint>(propertyNumber("zelt.test.createResult", 0));
    if (forced != JNI_OK) return finishCreate(forced);

    probeLibraryLoads();
    mapClassDataArchive();
    const std::string* traceOption = property("zelt.test.trace");
    state.trace = traceOption != nullptr && *traceOption == "true";
    state.created = true;
    state.createThreadId = self;
    state.javaVm = invokeInterface();
    Thread* thread = attachThread(self, false, false, "main");
    installConsoleHandler();
    *vmOut = &state.javaVm;
    *envOut = thread->env();
    return finishCreate(JNI_OK);
}

jint fillDefaultInitArgs(void* rawArgs)
{
    reportNumber("defaultArgs.thread", GetCurrentThreadId());
    if (rawArgs == nullptr) return JNI_ERR;
    JDK1_1InitArgs& args = *static_cast<JDK1_1InitArgs*>(rawArgs);
    report("defaultArgs.version", hex32(args.version));
    // HotSpot answers a JDK 1.1 request with JNI_ERR, as a version it does
    // not support, yet fills it in: it is how a launcher learns the default
    // stack size.
    const jint result = isSupportedVersion(args.version) ? JNI_OK : JNI_ERR;
    if (args.version != JNI_VERSION_1_1) return result;
    jint stack = defaultJavaStackSize;
    char text[32];
    DWORD length = GetEnvironmentVariableA("ZELT_TESTJVM_STACK", text, sizeof text);
    if (length > 0 && length < sizeof text) stack = static_cast<jint>(std::strtol(text, nullptr, 10));
    // A runtime answers a JDK 1.1 request with the 1.2 version it speaks.
    args.version = JNI_VERSION_1_2;
    args.javaStackSize = stack;
    reportNumber("defaultArgs.javaStackSize", stack);
    return result;
}

jclass findBootClass(JNIEnv* env, const char* name)
{
    Thread& thread = threadOf(env, "JVM_FindClassFromBootLoader");
    std::string_view wanted = name != nullptr ? name : "";
    trace("JVM_FindClassFromBootLoader", wanted);
    reportBytes("bootLookup", wanted);
    const std::string* hide = property("zelt.test.hideLauncherHelper");
    bool hidden = hide != nullptr && *hide == "true" && wanted == "sun/launcher/LauncherHelper";
    ClassInfo* cls = hidden ? nullptr : lookupClass(wanted, false);
    reportFlag("bootLookup.found", cls != nullptr);
    // The boot loader lookup reports a missing class by its result alone.
    if (cls == nullptr) return nullptr;
    return reinterpret_cast<jclass>(newLocalRef(thread, cls->mirror, "JVM_FindClassFromBootLoader"));
}

// The hold's event: the property's, else that of ZELT_TESTJVM_HOLD when it
// names this hold ("zelt.test.holdEvent=NAME"), for a start held without
// an option of its own (the options name the class-data archive).
std::string holdEventName(std::string_view holdProperty)
{
    if (const std::string* name = property(holdProperty)) return *name;
    const std::string prefix = std::string(holdProperty) + "=";
    const std::optional<std::string> hold = environmentAtLoad("ZELT_TESTJVM_HOLD");
    if (!hold || hold->compare(0, prefix.size(), prefix) != 0) return {};
    return hold->substr(prefix.size());
}

void holdUntilReleased(std::string_view holdProperty, std::string_view heldKey)
{
    const std::string name = holdEventName(holdProperty);
    if (name.empty()) return;
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, name.c_str());
    if (event == nullptr) return;
    report(heldKey, "1");
    WaitForSingleObject(event, INFINITE);
    CloseHandle(event);
}

const std::string* property(std::string_view name)
{
    const VmState& state = vm();
    auto found = state.properties.find(name);
    return found == state.properties.end() ? nullptr : &found->second;
}

long long propertyNumber(std::string_view name, long long fallback)
{
    const std::string* value = property(name);
    if (value == nullptr || value->empty()) return fallback;
    return std::strtoll(value->c_str(), nullptr, 10);
}

void runShutdownHooks(std::string_view reason)
{
    static std::atomic<bool> ran{false};
    if (ran.exchange(true)) return;
    report("shutdown.hooks", reason);
    const std::string* path = property("zelt.test.shutdownHookFile");
    if (path == nullptr) return;
    HANDLE file = CreateFileA(path->c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    const std::string line = "shutdown=" + std::string(reason) + "\r\n";
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
    // A hook that outlives whatever waits for the program's end.
    holdUntilReleased("zelt.test.shutdownHookHoldEvent", "shutdown.held");
}

void systemExit(jint code)
{
    VmState& state = vm();
    runShutdownHooks("exit " + std::to_string(code));
    reportNumber("exit.code", code);
    reportNumber("exit.thread", GetCurrentThreadId());
    writeClassDataArchive();
    reportFlag("exit.hook", state.exitHook != nullptr);
    if (state.exitHook != nullptr) {
        state.exitingThread = GetCurrentThreadId();
        state.exitHook(code);
        report("exit.hookReturned", "1");
    }
    ExitProcess(static_cast<UINT>(code));
}

void vmAbort(UINT exitCode)
{
    VmState& state = vm();
    reportNumber("abort.thread", GetCurrentThreadId());
    reportFlag("abort.hook", state.abortHook != nullptr);
    if (state.abortHook != nullptr) {
        state.abortHook();
        report("abort.hookReturned", "1");
    }
    ExitProcess(exitCode);
}

// The process's first thread: the one created earliest.
DWORD processMainThreadId()
{
    static const DWORD id = [] {
        DWORD found = 0;
        ULONGLONG earliest = ~0ULL;
        HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
        if (snapshot == INVALID_HANDLE_VALUE) return found;
        THREADENTRY32 entry{};
        entry.dwSize = sizeof entry;
        for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
            if (entry.th32OwnerProcessID != GetCurrentProcessId()) continue;
            HANDLE thread = OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ThreadID);
            if (thread == nullptr) continue;
            FILETIME created, exited, kernel, user;
            if (GetThreadTimes(thread, &created, &exited, &kernel, &user)) {
                ULONGLONG time = (static_cast<ULONGLONG>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
                if (time < earliest) {
                    earliest = time;
                    found = entry.th32ThreadID;
                }
            }
            CloseHandle(thread);
        }
        CloseHandle(snapshot);
        return found;
    }();
    return id;
}

// The reservation of the calling thread's stack: the regions that share the
// allocation holding a local variable, added up from its base.
std::uint64_t currentStackReserve()
{
    MEMORY_BASIC_INFORMATION region{};
    if (VirtualQuery(&region, &region, sizeof region) == 0) return 0;
    const char* base = static_cast<const char*>(region.AllocationBase);
    const char* cursor = base;
    std::uint64_t total = 0;
    for (;;) {
        MEMORY_BASIC_INFORMATION part{};
        if (VirtualQuery(cursor, &part, sizeof part) == 0 || part.AllocationBase != base) break;
        total += part.RegionSize;
        cursor += part.RegionSize;
    }
    return total;
}

void trace(const char* function, std::string_view detail)
{
    static const bool fromEnvironment = GetEnvironmentVariableA("ZELT_TESTJVM_TRACE", nullptr, 0) > 0;
    if (!fromEnvironment && !vm().trace) return;
    std::string line(function);
    if (!detail.empty()) {
        line += ' ';
        line += detail;
    }
    reportBytes("jni", line);
}

}  // namespace zelt::testjvm
