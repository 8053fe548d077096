// Threads of the test VM and the invocation interface: attaching,
// detaching, and DestroyJavaVM, which waits for the program's last
// non-daemon thread as a real VM does.
#include <windows.h>

#include <memory>
#include <set>

#include "report_writer.h"
#include "traps.h"
#include "vm.h"

namespace zelt::testjvm {
namespace {

void checkVm(JavaVM* javaVm, const char* function)
{
    if (javaVm != &vm().javaVm) misuse(std::string(function) + ": not the JavaVM this runtime created");
    trace(function);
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
    if (vm().destroyed) return JNI_ERR;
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

// The non-daemon threads, other than the caller, that keep the VM alive. A
// thread that ended while still attached no longer counts; it is reported,
// as it points at a missing DetachCurrentThread.
std::vector<Thread*> liveNonDaemonThreads(DWORD caller)
{
    std::vector<Thread*> live;
    std::lock_guard guard(vm().lock);
    for (Thread* thread : vm().threads) {
        if (thread->id == caller || thread->daemon || thread->detached) continue;
        if (thread->handle != nullptr && WaitForSingleObject(thread->handle, 0) == WAIT_OBJECT_0) {
            if (!thread->abandoned && !thread->program) reportNumber("destroy.abandoned", thread->id);
            thread->abandoned = true;
            thread->detached = true;
            continue;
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
    if (state.destroyed) return JNI_ERR;
    std::set<DWORD> announced;
    for (;;) {
        std::vector<Thread*> live = liveNonDaemonThreads(self);
        if (live.empty()) break;
        for (Thread* thread : live) {
            if (announced.insert(thread->id).second) reportNumber("destroy.waitingFor", thread->id);
        }
        Sleep(10);
    }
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

const JNIInvokeInterface_* invokeInterface()
{
    static const JNIInvokeInterface_ table = buildInvokeInterface();
    return &table;
}

Thread& threadOf(JNIEnv* env, const char* function)
{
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
