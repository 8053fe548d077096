#include "jvm/session/program_exit.h"

#include "jvm/session/plain/local_ref.h"

namespace zelt {
namespace {

void callRuntimeExit(JNIEnv* env, jint code) {
    const auto runtimeClass = makeLocalRef(env, (*env)->FindClass(env, "java/lang/Runtime"));
    if (!runtimeClass) return;
    const jmethodID getRuntime =
        (*env)->GetStaticMethodID(env, runtimeClass.get(), "getRuntime", "()Ljava/lang/Runtime;");
    if (getRuntime == nullptr) return;
    const jmethodID exit = (*env)->GetMethodID(env, runtimeClass.get(), "exit", "(I)V");
    if (exit == nullptr) return;
    const auto runtime = makeLocalRef(env, (*env)->CallStaticObjectMethod(env, runtimeClass.get(), getRuntime));
    if (!runtime) return;
    (*env)->CallVoidMethod(env, runtime.get(), exit, code);
}

}  // namespace

void exitJavaProgram(JavaVM* vm, jint code) {
    JNIEnv* env = nullptr;
    if ((*vm)->AttachCurrentThreadAsDaemon(vm, reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return;
    callRuntimeExit(env, code);
    // Only a failed call comes back: what it threw goes to the standard error.
    if ((*env)->ExceptionCheck(env)) (*env)->ExceptionDescribe(env);
    (*vm)->DetachCurrentThread(vm);
}

}  // namespace zelt
