#include "instance/hand_off.h"

#include "jvm/session/find_class.h"
#include "jvm/session/java_strings.h"
#include "jvm/session/plain/local_ref.h"

namespace zelt {
namespace {

struct HandOffRequest {
    DWORD secondaryThread = 0;
    TextList arguments;
    std::shared_ptr<HandOffService> service;
};

void answer(const HandOffRequest& request, std::int32_t result) {
    PostThreadMessageW(request.secondaryThread, request.service->handOffMessage,
                       static_cast<WPARAM>(static_cast<std::uint32_t>(result)), 0);
}

// Prints the pending exception, if any, as the VM prints an uncaught one;
// the thread must not go on or detach with it pending.
void describePending(JNIEnv* env) {
    if ((*env)->ExceptionCheck(env)) (*env)->ExceptionDescribe(env);
}

// The void form is looked up first; intForm tells which one was found.
jmethodID findSecondaryMain(JNIEnv* env, jclass mainClass, bool& intForm) {
    intForm = false;
    const jmethodID voidForm = (*env)->GetStaticMethodID(env, mainClass, "secondaryMain", "([Ljava/lang/String;)V");
    if (voidForm != nullptr) return voidForm;
    if ((*env)->ExceptionCheck(env)) (*env)->ExceptionClear(env);
    intForm = true;
    return (*env)->GetStaticMethodID(env, mainClass, "secondaryMain", "([Ljava/lang/String;)I");
}

// The VM has begun to shut down (its shutdown hooks run, or the process is
// ending): the program is being torn down and is not to be called. The
// thread is attached, so a VM that has not begun yet waits for it to end.
// Runtime.removeShutdownHook refuses with IllegalStateException once the
// shutdown has begun; before, for a thread that is no hook, it changes
// nothing.
bool shuttingDown(JNIEnv* env) {
    // What fails on the way leaves an exception pending, which must go
    // before the next call; such a VM is not served either.
    const auto refused = [env] {
        if ((*env)->ExceptionCheck(env)) (*env)->ExceptionClear(env);
        return true;
    };
    const auto runtimeClass = makeLocalRef(env, (*env)->FindClass(env, "java/lang/Runtime"));
    if (!runtimeClass) return refused();
    const jmethodID getRuntime =
        (*env)->GetStaticMethodID(env, runtimeClass.get(), "getRuntime", "()Ljava/lang/Runtime;");
    if (getRuntime == nullptr) return refused();
    const jmethodID removeHook =
        (*env)->GetMethodID(env, runtimeClass.get(), "removeShutdownHook", "(Ljava/lang/Thread;)Z");
    if (removeHook == nullptr) return refused();
    const auto threadClass = makeLocalRef(env, (*env)->FindClass(env, "java/lang/Thread"));
    if (!threadClass) return refused();
    const jmethodID currentThread =
        (*env)->GetStaticMethodID(env, threadClass.get(), "currentThread", "()Ljava/lang/Thread;");
    if (currentThread == nullptr) return refused();
    const auto runtime = makeLocalRef(env, (*env)->CallStaticObjectMethod(env, runtimeClass.get(), getRuntime));
    if (!runtime) return refused();
    const auto thread = makeLocalRef(env, (*env)->CallStaticObjectMethod(env, threadClass.get(), currentThread));
    if (!thread) return refused();
    (*env)->CallBooleanMethod(env, runtime.get(), removeHook, thread.get());
    return (*env)->ExceptionCheck(env) ? refused() : false;
}

// Calls secondaryMain and answers the secondary in every case; true when the
// call ended without an exception.
bool serve(JNIEnv* env, const HandOffRequest& request) {
    if (shuttingDown(env)) {
        answer(request, unservedHandOff);
        return false;
    }
    const auto mainClass = makeLocalRef(env, findClassNamed(env, jniClassName(request.service->mainClass)));
    bool intForm = false;
    const jmethodID method = mainClass ? findSecondaryMain(env, mainClass.get(), intForm) : nullptr;
    const auto arguments = makeLocalRef(env, method != nullptr ? toJavaStringArray(request.arguments, env) : nullptr);
    if (!arguments) {
        describePending(env);
        answer(request, unservedHandOff);
        return false;
    }
    if (intForm) {
        const jint result = (*env)->CallStaticIntMethod(env, mainClass.get(), method, arguments.get());
        const bool threw = (*env)->ExceptionCheck(env);
        describePending(env);
        answer(request, threw ? unservedHandOff : result);
        return !threw;
    }
    // The void form answers first: the secondary need not wait for a call
    // that may run as long as the program likes.
    answer(request, 0);
    (*env)->CallStaticVoidMethod(env, mainClass.get(), method, arguments.get());
    const bool threw = (*env)->ExceptionCheck(env);
    describePending(env);
    return !threw;
}

DWORD WINAPI handOffWorkerMain(void* parameter) {
    const std::unique_ptr<HandOffRequest> request(static_cast<HandOffRequest*>(parameter));
    const HandOffService& service = *request->service;
    // Requests that arrive while the primary is starting are served once its
    // main method is about to run.
    WaitForSingleObject(service.readyEvent.get(), INFINITE);
    JavaVM* const vm = service.vm.load();
    JNIEnv* env = nullptr;
    if (vm == nullptr || (*vm)->AttachCurrentThread(vm, reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        answer(*request, unservedHandOff);
        return 1;
    }
    const bool served = serve(env, *request);
    // An IBM runtime ends the process when the program ends; its threads stay
    // attached until then.
    if (!service.keepAttached) (*vm)->DetachCurrentThread(vm);
    return served ? 0 : 1;
}

void startWorker(std::unique_ptr<HandOffRequest> request) {
    const UniqueHandle worker(CreateThread(nullptr, 0, &handOffWorkerMain, request.get(), 0, nullptr));
    if (worker) {
        request.release();
    } else {
        answer(*request, unservedHandOff);
    }
}

}  // namespace

DWORD WINAPI listenerThreadMain(void* parameter) {
    const ListenerContext& context = *static_cast<const ListenerContext*>(parameter);
    MSG message;
    // A thread gets its message queue with its first message call; posts to
    // it fail until then.
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    SetEvent(context.queueReady);
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message != context.service->handOffMessage) continue;
        auto request = std::make_unique<HandOffRequest>();
        request->secondaryThread = static_cast<DWORD>(message.wParam);
        request->service = context.service;
        // Copied before the secondary hears of it: only then may the next
        // secondary overwrite the block.
        request->arguments =
            readArgumentBlock(context.block.subspan<argumentBlockOffset, argumentBlockSize>());
        PostThreadMessageW(request->secondaryThread, context.service->copiedMessage, 0, 0);
        startWorker(std::move(request));
    }
    return 0;
}

}  // namespace zelt
