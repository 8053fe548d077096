// Finding the configured main class and calling its main method on the
// thread that created the VM.
#include "base/text.h"
#include "jvm/find_class.h"
#include "jvm/java_strings.h"
#include "jvm/local_ref.h"
#include "jvm/vm_session.h"
#include "resource_ids.h"
#include "win/string_table.h"

namespace zelt {

bool VmSession::invokeMain(const LauncherSettings& settings, const TextList& arguments, const MainHooks& hooks) {
    const bool called = callMain(settings, arguments, hooks);
    // An IBM runtime ends the process when the Java program ends; the thread
    // must stay attached until then.
    if (called && keepsThreadsAttached(settings.vendors)) Sleep(INFINITE);
    // On every path: a VM keeps counting an attached thread even after it has
    // ended, and DestroyJavaVM in the shutdown would wait for it for ever.
    const bool detached = (*vm_)->DetachCurrentThread(vm_) == JNI_OK;
    return called && detached;
}

bool VmSession::callMain(const LauncherSettings& settings, const TextList& arguments, const MainHooks& hooks) {
    // The class is looked up plainly first. A runtime's support class reports
    // a missing class or main method on a standard error that a GUI process
    // does not have and then ends the VM with System.exit(1): the user would
    // see nothing at all.
    const auto found = makeLocalRef(env_, loadMainClassPlainly(settings.mainClass));
    if (!found) return false;
    jmethodID main = findMainMethod(found.get());
    if (main == nullptr) return false;

    const auto checked = makeLocalRef(env_, loadMainClassWithSupportClass(settings.mainClass));
    if (checked) {
        main = findMainMethod(checked.get());
        if (main == nullptr) return false;
    }
    const jclass mainClass = checked ? checked.get() : found.get();

    const auto javaArguments = makeLocalRef(env_, toJavaStringArray(arguments, env_));
    if (!javaArguments) {
        (*env_)->ExceptionDescribe(env_);
        return false;
    }
    // Second starts that arrived while the VM was being created are served
    // from here on.
    hooks.ready(vm_);
    watchExit(hooks);
    (*env_)->CallStaticVoidMethod(env_, mainClass, main, javaArguments.get());
    if ((*env_)->ExceptionCheck(env_)) {
        // The program has failed: its splash must not stay over what follows.
        hooks.threw();
        handleUncaughtException(settings.failureCheck);
    }
    return true;
}

jclass VmSession::loadMainClassWithSupportClass(const std::wstring& mainClass) {
    const JvmFindClassFromBootLoaderProc findClassFromBootLoader = library_->findClassFromBootLoader();
    if (findClassFromBootLoader == nullptr) return nullptr;
    // Nothing that fails here is the user's concern: the class is known to
    // exist, and the plain lookup's result serves. What a failed step left
    // pending must go before the next JNI call.
    const auto clearPending = [this] {
        if ((*env_)->ExceptionCheck(env_)) (*env_)->ExceptionClear(env_);
        return nullptr;
    };
    const auto support = makeLocalRef(env_, findClassFromBootLoader(env_, "sun/launcher/LauncherHelper"));
    if (!support) return clearPending();
    const jmethodID checkAndLoadMain = (*env_)->GetStaticMethodID(env_, support.get(), "checkAndLoadMain",
                                                                  "(ZILjava/lang/String;)Ljava/lang/Class;");
    if (checkAndLoadMain == nullptr) return clearPending();
    const auto name = makeLocalRef(env_, toJavaString(replacedAll(mainClass, L'/', L'.'), env_));
    if (!name) return clearPending();
    // Mode 1: the main class is given by its name; JNI_TRUE: problems are
    // printed to standard error by the runtime itself.
    const auto loaded = static_cast<jclass>(
        (*env_)->CallStaticObjectMethod(env_, support.get(), checkAndLoadMain, JNI_TRUE, jint{1}, name.get()));
    return loaded != nullptr ? loaded : clearPending();
}

jclass VmSession::loadMainClassPlainly(const std::wstring& mainClass) {
    ClassLookup lookup = ClassLookup::Found;
    const jclass found = findClassNamed(env_, mainClass, lookup);
    if (found != nullptr) return found;
    (*env_)->ExceptionDescribe(env_);
    if (lookup == ClassLookup::NameNotMade) errors_.showFormatted(IDS_MAIN_CLASS_NOT_LOADED, {mainClass});
    if (lookup == ClassLookup::NotFound) errors_.showFormatted(IDS_MAIN_CLASS_NOT_FOUND, {mainClass});
    return nullptr;
}

jmethodID VmSession::findMainMethod(jclass mainClass) {
    const jmethodID main = (*env_)->GetStaticMethodID(env_, mainClass, "main", "([Ljava/lang/String;)V");
    if (main != nullptr) return main;
    // A VM leaves NoSuchMethodError pending and prints it to a standard error
    // that a GUI process does not have, so the user is told in any case.
    (*env_)->ExceptionDescribe(env_);
    errors_.show(loadStringTableText(IDS_NO_MAIN_METHOD));
    return nullptr;
}

}  // namespace zelt
