// What happens when the Java program's main method ends with an exception.
#include "jvm/session/exception_dialog.h"
#include "jvm/session/plain/local_ref.h"
#include "jvm/session/vm_session.h"

namespace zelt {
namespace {

// System.exit(code): ends the process from inside the VM, other Java threads
// included. Comes back only when the call could not be made.
void exitJavaProgram(JNIEnv* env, jint code) {
    const auto system = makeLocalRef(env, (*env)->FindClass(env, "java/lang/System"));
    const jmethodID exit = system ? (*env)->GetStaticMethodID(env, system.get(), "exit", "(I)V") : nullptr;
    if (exit != nullptr) (*env)->CallStaticVoidMethod(env, system.get(), exit, code);
    if ((*env)->ExceptionCheck(env)) (*env)->ExceptionDescribe(env);
}

}  // namespace

void VmSession::handleUncaughtException(bool showDialog) {
    mainThrew_ = true;
    // Without "Failure Check" the exception stays pending, and the VM reports
    // it as the main thread's uncaught exception when the thread detaches.
    if (!showDialog) return;
    const auto exception = makeLocalRef(env_, (*env_)->ExceptionOccurred(env_));
    if (showUncaughtException(exception.get(), env_)) {
        launcherExits_ = true;
        exitJavaProgram(env_, -1);
    }
}

}  // namespace zelt
