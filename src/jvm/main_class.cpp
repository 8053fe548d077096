// Finding the configured main class and calling its main method on the
// thread that created the VM.
#include "core/launcher_app.h"
#include "jvm/java_strings.h"
#include "jvm/local_ref.h"
#include "resource_ids.h"
#include "win/string_table.h"

namespace zelt {

jclass LauncherApp::loadMainClassWithSupportClass() {
    if (findClassFromBootLoader_ == nullptr) return nullptr;
    const auto support = makeLocalRef(env_, findClassFromBootLoader_(env_, "sun/launcher/LauncherHelper"));
    if (!support) return nullptr;
    const jmethodID checkAndLoadMain = (*env_)->GetStaticMethodID(env_, support.get(), "checkAndLoadMain",
                                                                  "(ZILjava/lang/String;)Ljava/lang/Class;");
    if (checkAndLoadMain == nullptr) return nullptr;
    const auto name = makeLocalRef(env_, toJavaString(replacedAll(settings_.mainClass, L'/', L'.'), env_));
    if (!name) return nullptr;
    // Mode 1: the main class is given by its name; JNI_TRUE: problems are
    // printed to standard error by the runtime itself.
    return static_cast<jclass>(
        (*env_)->CallStaticObjectMethod(env_, support.get(), checkAndLoadMain, JNI_TRUE, jint{1}, name.get()));
}

jclass LauncherApp::loadMainClassPlainly() {
    const auto name = makeLocalRef(env_, toJavaString(settings_.mainClass, env_));
    if (!name) {
        showFormattedError(IDS_MAIN_CLASS_NOT_LOADED, {settings_.mainClass});
        return nullptr;
    }
    const char* bytes = (*env_)->GetStringUTFChars(env_, name.get(), nullptr);
    if (bytes == nullptr) {
        (*env_)->ExceptionDescribe(env_);
        return nullptr;
    }
    const jclass mainClass = (*env_)->FindClass(env_, bytes);
    (*env_)->ReleaseStringUTFChars(env_, name.get(), bytes);
    if (mainClass == nullptr) {
        (*env_)->ExceptionDescribe(env_);
        showFormattedError(IDS_MAIN_CLASS_NOT_FOUND, {settings_.mainClass});
    }
    return mainClass;
}

bool LauncherApp::invokeMainClass() {
    if (!callMain()) return false;
    // An IBM runtime ends the process when the Java program ends; the thread
    // must stay attached until then.
    if (settings_.vendors.allowIbm && settings_.vendors.favourIbm) Sleep(INFINITE);
    return (*vm_)->DetachCurrentThread(vm_) == JNI_OK;
}

bool LauncherApp::callMain() {
    jclass found = loadMainClassWithSupportClass();
    if (found == nullptr) {
        // Whatever the support class left pending would make every JNI call
        // of the plain lookup fail; it has printed its own report already.
        if ((*env_)->ExceptionCheck(env_)) (*env_)->ExceptionClear(env_);
        found = loadMainClassPlainly();
    }
    if (found == nullptr) return false;
    const auto mainClass = makeLocalRef(env_, found);

    const jmethodID main = (*env_)->GetStaticMethodID(env_, mainClass.get(), "main", "([Ljava/lang/String;)V");
    if (main == nullptr) {
        if ((*env_)->ExceptionOccurred(env_) != nullptr) {
            (*env_)->ExceptionDescribe(env_);
        } else {
            showError(loadStringTableText(IDS_NO_MAIN_METHOD));
        }
        return false;
    }
    const auto arguments = makeLocalRef(env_, toJavaStringArray(arguments_, env_));
    if (!arguments) {
        (*env_)->ExceptionDescribe(env_);
        return false;
    }

    (*env_)->CallStaticVoidMethod(env_, mainClass.get(), main, arguments.get());
    if ((*env_)->ExceptionOccurred(env_) != nullptr) {
        // The program has failed: its splash must not stay over what follows.
        closeNativeSplash();
        handleUncaughtException();
    }
    return true;
}

}  // namespace zelt
