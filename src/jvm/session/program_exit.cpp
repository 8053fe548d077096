#include "jvm/session/program_exit.h"

#include "base/plain/unicode.h"
#include "jvm/session/find_class.h"
#include "jvm/session/java_strings.h"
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

bool callStatic(JNIEnv* env, const std::wstring& className, const std::wstring& method) {
    const auto found = makeLocalRef(env, findClassNamed(env, jniClassName(className)));
    if (!found) return false;
    const std::string name = toUtf8(method);
    const jmethodID stop = (*env)->GetStaticMethodID(env, found.get(), name.c_str(), "([Ljava/lang/String;)V");
    if (stop == nullptr) return false;
    const auto arguments = makeLocalRef(env, toJavaStringArray({}, env));
    if (!arguments) return false;
    (*env)->CallStaticVoidMethod(env, found.get(), stop, arguments.get());
    return !(*env)->ExceptionCheck(env);
}

}  // namespace

bool callStopMethod(JavaVM* vm, const std::wstring& className, const std::wstring& method) {
    JNIEnv* env = nullptr;
    if ((*vm)->AttachCurrentThreadAsDaemon(vm, reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return false;
    const bool called = callStatic(env, className, method);
    if ((*env)->ExceptionCheck(env)) (*env)->ExceptionDescribe(env);
    (*vm)->DetachCurrentThread(vm);
    return called;
}

void exitJavaProgram(JavaVM* vm, jint code) {
    JNIEnv* env = nullptr;
    if ((*vm)->AttachCurrentThreadAsDaemon(vm, reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return;
    callRuntimeExit(env, code);
    // Only a failed call comes back: what it threw goes to the standard error.
    if ((*env)->ExceptionCheck(env)) (*env)->ExceptionDescribe(env);
    (*vm)->DetachCurrentThread(vm);
}

}  // namespace zelt
