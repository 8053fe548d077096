// Threads of the test VM and the invocation interface: attaching,
// detaching, and DestroyJavaVM, which waits for the program's last
// non-daemon thread as a real VM does.
#include <windows.h>

#include <memory>
#include <set>
#include <string_view>

#include "class_data.h"
#include "report_format.h"
#include "report_writer.h"
#include "traps.h"
#include "vm.h"

namespace zelt::testjvm {
namespace {

// After DestroyJavaVM the JavaVM pointer is dangling in a real VM: any use of
// it, a second DestroyJavaVM included, is undefined.
void checkVm(JavaVM* javaVm, const char* function)
{
    if (javaVm != &vm().javaVm) misuse(std::string(function) + ": not the JavaVM this runtime created");
    if (vm().destroyed) misuse(std::string(function) + ": called after DestroyJavaVM");
    trace(function);
}

// The JNI functions that may be called while an exception is pending; any
// other is undefined in a real VM.
bool isSafeWithPendingException(std::string_view function)
{
    static constexpr std::string_view safe[] = {
        "ExceptionOccurred", "ExceptionDescribe", "ExceptionClear", "ExceptionCheck", "ReleaseStringChars",
        "ReleaseStringUTFChars", "ReleaseStringCritical", "ReleasePrimitiveArrayCritical", "DeleteLocalRef",
        "DeleteGlobalRef", "DeleteWeakGlobalRef", "MonitorExit", "PushLocalFrame", "PopLocalFrame"};
    for (std::string_view name : safe) {
        if (function == name) return true;
    }
    return function.substr(0, 7) == "Release" && function.size() > 13 &&
           function.substr(function.size() - 13) == "ArrayElements";
}

bool isSupportedEnvVersion(jint version)
{
    return version == JNI_VERSION_1_1 || version == JNI_VERSION_1_2 || version == JNI_VERSION_1_4 ||
           version == JNI_VERSION_1_6 || version == JNI_VERSION_1_8 || version == JNI_VERSION_9 ||
           version == JNI_VERSION_10 || version == JNI_VERSION_19 || version == JNI_VERSION_20 ||
           version == JNI_VERSION_21;
}

jint attachCurrent(JavaVM* javaVm, void** envOut, void* args, bool daemon, const char* function)
{
    checkVm(javaVm, function);
    if (envOut == nullptr) misuse(std::string(function) + ": no place for the JNIEnv");
    if (Thread* existing = findThread(GetCurrentThreadId())) {
        *envOut = existing->env();
        return JNI_OK;
    }
    const auto* attachArgs = static_cast<const JavaVMAttachArgs*>(args);
    std::string name = attachArgs != nullptr && attachArgs->name != nullptr ? attachArgs->name : "";
    if (name.empty()) name = "Thread-" + std::to_string(GetCurrentThreadId());
    *envOut = attachThread(GetCurrentThreadId(), daemon, false, name)->env();
    return JNI_OK;
}

jint JNICALL AttachCurrentThread(JavaVM* javaVm, void** envOut, void* args)
{
    return attachCurrent(javaVm, envOut, args, false, "AttachCurrentThread");
}

jint JNICALL AttachCurrentThreadAsDaemon(JavaVM* javaVm, void** envOut, void* args)
{
    return attachCurrent(javaVm, envOut, args, true, "AttachCurrentThreadAsDaemon");
}

jint JNICALL DetachCurrentThread(JavaVM* javaVm)
{
    checkVm(javaVm, "DetachCurrentThread");
    Thread* thread = findThread(GetCurrentThreadId());
    if (thread == nullptr) {
        // A real VM answers JNI_OK for a thread that is not attached.
        reportNumber("detach.notAttached", GetCurrentThreadId());
        return JNI_OK;
    }
    // A real VM refuses to detach a thread that is running Java code.
    if (thread->javaFrames > 0) misuse("DetachCurrentThread: called from inside Java code");
    reportNumber("detach", thread->id);
    if (thread->pending != nullptr) {
        Object* uncaught = thread->pending;
        thread->pending = nullptr;
        report("detach.uncaught", dottedName(uncaught->cls->name));
        printUncaught(*thread, uncaught);
    }
    std::lock_guard guard(vm().lock);
    thread->detached = true;
    return JNI_OK;
}

jint JNICALL GetEnv(JavaVM* javaVm, void** envOut, jint version)
{
    checkVm(javaVm, "GetEnv");
    if (envOut == nullptr) misuse("GetEnv: no place for the JNIEnv");
    *envOut = nullptr;
    Thread* thread = findThread(GetCurrentThreadId());
    if (thread == nullptr) return JNI_EDETACHED;
    if (!isSupportedEnvVersion(version)) return JNI_EVERSION;
    *envOut = thread->env();
    return JNI_OK;
}

// A real VM keeps counting a thread that ended without DetachCurrentThread,
// so DestroyJavaVM would wait for it for ever; the test runtime ends the
// process with a code of its own instead, so the fault shows at once.
[[noreturn]] void abandonedThread(const Thread& thread)
{
    reportNumber("destroy.abandoned", thread.id);
    writeStandardError("testjvm: thread " + std::to_string(thread.id) +
                       " ended while attached; DestroyJavaVM would wait for it for ever\n");
    ExitProcess(abandonedExitCode);
}

// The non-daemon threads, other than the caller, that keep the VM alive.
std::vector<Thread*> liveNonDaemonThreads(DWORD caller)
{
    std::vector<Thread*> live;
    std::lock_guard guard(vm().lock);
    for (Thread* thread : vm().threads) {
        if (thread->id == caller || thread->daemon || thread->detached) continue;
        if (thread->handle != nullptr && WaitForSingleObject(thread->handle, 0) == WAIT_OBJECT_0) {
            abandonedThread(*thread);
        }
        live.push_back(thread);
    }
    return live;
}

jint JNICALL DestroyJavaVM(JavaVM* javaVm)
{
    checkVm(javaVm, "DestroyJavaVM");
    VmState& state = vm();
    DWORD self = GetCurrentThreadId();
    reportNumber("destroy.thread", self);
    reportFlag("destroy.onMainThread", self == processMainThreadId());
    reportFlag("destroy.onCreateThread", self == state.createThreadId);
    std::set<DWORD> announced;
    for (;;) {
        std::vector<Thread*> live = liveNonDaemonThreads(self);
        if (live.empty()) break;
        for (Thread* thread : live) {
            if (announced.insert(thread->id).second) reportNumber("destroy.waitingFor", thread->id);
        }
        Sleep(10);
    }
    // The program has ended; a real VM runs its shutdown hooks now. A
    // thread that attaches from here on is not waited for.
    {
        std::lock_guard guard(state.lock);
        state.shuttingDown = true;
    }
    runShutdownHooks("destroy");
    writeClassDataArchive();
    holdUntilReleased("zelt.test.destroyHoldEvent", "destroy.held");
    {
        std::lock_guard guard(state.lock);
        for (Thread* thread : state.threads) {
            if (thread->id == self) thread->detached = true;
        }
        state.destroyed = true;
    }
    reportNumber("destroy.result", JNI_OK);
    return JNI_OK;
}

JNIInvokeInterface_ buildInvokeInterface()
{
    JNIInvokeInterface_ table;
    fillWithTraps(table);
    table.DestroyJavaVM = DestroyJavaVM;
    table.AttachCurrentThread = AttachCurrentThread;
    table.DetachCurrentThread = DetachCurrentThread;
    table.GetEnv = GetEnv;
    table.AttachCurrentThreadAsDaemon = AttachCurrentThreadAsDaemon;
    return table;
}

DWORD WINAPI programThreadMain(void* parameter)
{
    std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(parameter));
    (*body)();
    std::lock_guard guard(vm().lock);
    for (Thread* thread : vm().threads) {
        if (thread->id == GetCurrentThreadId()) thread->detached = true;
    }
    return 0;
}

}  // namespace

bool isShuttingDown()
{
    std::lock_guard guard(vm().lock);
    return vm().shuttingDown;
}

const JNIInvokeInterface_* invokeInterface()
{
    static const JNIInvokeInterface_ table = buildInvokeInterface();
    return &table;
}

Thread& threadOf(JNIEnv* env, const char* function)
{
    // A real VM runs the exit hook with every Java thread stopped: a call
    // from the hook's own thread is undefined, one from any other thread
    // never returns.
    if (const DWORD exiting = vm().exitingThread; exiting != 0) {
        if (exiting == GetCurrentThreadId()) misuse(std::string(function) + ": called inside the exit hook");
        Sleep(INFINITE);
    }
    if (env == nullptr) misuse(std::string(function) + ": no JNIEnv");
    Thread* thread = nullptr;
    {
        std::lock_guard guard(vm().lock);
        for (Thread* candidate : vm().threads) {
            if (candidate->env() == env) thread = candidate;
        }
    }
    if (thread == nullptr) misuse(std::string(function) + ": not a JNIEnv of this VM");
    if (thread->id != GetCurrentThreadId()) {
        misuse(std::string(function) + ": JNIEnv of thread " + std::to_string(thread->id) + " used on thread " +
               std::to_string(GetCurrentThreadId()));
    }
    if (thread->detached) misuse(std::string(function) + ": JNIEnv used after its thread detached");
    if (vm().destroyed) misuse(std::string(function) + ": called after DestroyJavaVM");
    if (thread->pending != nullptr && !isSafeWithPendingException(function)) {
        misuse(std::string(function) + ": called with an exception pending");
    }
    return *thread;
}

Thread* findThread(DWORD id)
{
    std::lock_guard guard(vm().lock);
    for (Thread* thread : vm().threads) {
        if (thread->id == id && !thread->detached) return thread;
    }
    return nullptr;
}

Thread* attachThread(DWORD id, bool daemon, bool program, std::string name)
{
    Thread* thread = new Thread;
    thread->functions = nativeInterface();
    thread->id = id;
    thread->handle = OpenThread(SYNCHRONIZE, FALSE, id);
    thread->name = std::move(name);
    thread->daemon = daemon;
    thread->program = program;
    if (!program) {
        reportNumber(daemon ? "attach.daemon" : "attach", id);
    }
    std::lock_guard guard(vm().lock);
    vm().threads.push_back(thread);
    return thread;
}

void startProgramThread(std::string name, std::function<void()> body)
{
    auto* parameter = new std::function<void()>(std::move(body));
    DWORD id = 0;
    HANDLE handle = CreateThread(nullptr, 0, programThreadMain, parameter, CREATE_SUSPENDED, &id);
    if (handle == nullptr) misuse("could not start a program thread");
    // Known to the VM before it runs, so DestroyJavaVM cannot miss it.
    attachThread(id, false, true, std::move(name));
    ResumeThread(handle);
    CloseHandle(handle);
}

}  // namespace zelt::testjvm
