#pragma once
// The one VM of the test runtime: what JNI_CreateJavaVM was given, the
// threads that use it, and the process-wide behaviour of System.exit and of
// the standard streams.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "model.h"

namespace zelt::testjvm {

struct VmState {
    std::mutex lock;  // guards threads
    bool created = false;
    bool shuttingDown = false;  // DestroyJavaVM no longer waits for threads
    bool destroyed = false;
    // System.exit is in the exit hook: a real VM has stopped every Java
    // thread by then, at a safepoint.
    std::atomic<DWORD> exitingThread{0};
    JavaVM javaVm = nullptr;  // the invocation table; a JavaVM* points here
    JniExitHook exitHook = nullptr;
    JniAbortHook abortHook = nullptr;
    JniVfprintfHook vfprintfHook = nullptr;
    bool classPathSet = false;  // -Djava.class.path= with a value
    bool preview = false;       // --enable-preview
    std::map<std::string, std::string, std::less<>> properties;  // from -D options
    DWORD createThreadId = 0;
    Object* out = nullptr;  // System.out; null: the process's standard output
    Object* err = nullptr;  // System.err; null: the process's standard error
    std::vector<Thread*> threads;
    bool trace = false;
};

VmState& vm();

// Exported entry points (exports.cpp forwards to these).
jint createVm(JavaVM** vmOut, void** envOut, void* args);
jint fillDefaultInitArgs(void* args);
jclass findBootClass(JNIEnv* env, const char* name);

// The thread that calls with env; a foreign, stale or unknown env is a misuse.
Thread& threadOf(JNIEnv* env, const char* function);
Thread* findThread(DWORD id);
Thread* attachThread(DWORD id, bool daemon, bool program, std::string name);
// Runs body on a new non-daemon Java thread, as Thread.start() would.
void startProgramThread(std::string name, std::function<void()> body);
const JNINativeInterface_* nativeInterface();
const JNIInvokeInterface_* invokeInterface();
// DestroyJavaVM has seen the program's last non-daemon thread end: the VM
// shuts down, as a real one runs its shutdown hooks.
bool isShuttingDown();

const std::string* property(std::string_view name);
// With the property naming an event: writes heldKey=1 and waits until the
// event is set.
void holdUntilReleased(std::string_view holdProperty, std::string_view heldKey);
long long propertyNumber(std::string_view name, long long fallback);

// System.exit: the shutdown hooks, the exit hook, then the end of the
// process with code.
[[noreturn]] void systemExit(jint code);
// The program's shutdown hooks, once per process: with
// -Dzelt.test.shutdownHookFile=PATH the one hook writes "shutdown=<reason>"
// to PATH; `shutdown.hooks=<reason>` goes into the report either way.
void runShutdownHooks(std::string_view reason);
// The VM's console control handler (console_events.cpp), installed when the
// VM is created.
void installConsoleHandler();
// A VM abort: the abort hook, then the end of the process with exitCode (3
// as the C runtime's abort gives, 1 for a VM that gives up while it starts).
[[noreturn]] void vmAbort(UINT exitCode);

// Write bytes to a Java output stream; null: the process's standard output
// (error false) or error (error true).
void writeStream(Object* stream, bool error, std::string_view bytes);
void printOut(std::string_view bytes);
void printErr(std::string_view bytes);
// What the VM itself prints (not the Java program): through the launcher's
// vfprintf hook when it gave one, as HotSpot's jio_vfprintf does, otherwise
// on the process's standard error.
void vmPrint(const std::string& text);
// The text printStackTrace prints for a throwable.
std::string stackTraceText(const Object* throwable);
// The uncaught-exception print of a thread that ends with one pending.
void printUncaught(Thread& thread, Object* throwable);

DWORD processMainThreadId();
std::uint64_t currentStackReserve();
void trace(const char* function, std::string_view detail = {});

}  // namespace zelt::testjvm
