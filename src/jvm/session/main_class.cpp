// Finding the configured main class and calling its main method on the
// thread that created the VM.
#include "base/plain/text.h"
#include "jvm/session/find_class.h"
#include "jvm/session/java_strings.h"
#include "jvm/session/plain/local_ref.h"
#include "jvm/session/vm_session.h"
#include "resource_ids.h"
#include "win/string_table.h"

namespace zelt {
namespace {

// The VM does not say which class-path entry a class came from, so the
// report says whether it was found and, when not, why.
std::wstring lookupText(ClassLookup lookup) {
    switch (lookup) {
    case ClassLookup::Found: return L"found";
    case ClassLookup::NameNotMade: return L"not looked up: the name could not be made a Java string";
    case ClassLookup::NameNotRead: return L"not looked up: the VM could not give the name's modified UTF-8";
    case ClassLookup::NotFound: break;
    }
    return L"not found: no entry of the class path (above) and no module holds it";
}

}  // namespace

bool VmSession::invokeMain(const MainCall& call, const MainMethodRules& rules, const MainHooks& hooks) {
    const bool called = callMain(call, rules, hooks);
    if (called && call.keepsThreadAttached) Sleep(INFINITE);
    // On every path: a VM keeps counting an attached thread even after it has
    // ended, and DestroyJavaVM in the shutdown would wait for it for ever.
    const bool detached = (*vm_)->DetachCurrentThread(vm_) == JNI_OK;
    return called && detached;
}

bool VmSession::callMain(const MainCall& call, const MainMethodRules& rules, const MainHooks& hooks) {
    const MainClass& main = call.mainClass;
    // The class is looked up plainly first. A runtime's support class reports
    // a missing class or main method on a standard error that a GUI process
    // does not have and then ends the VM with System.exit(1): the user would
    // see nothing at all. A module alone names its main class only in its
    // descriptor, which the support class reads.
    const bool moduleAlone = !main.module.empty() && main.name.empty();
    const auto found = makeLocalRef(env_, moduleAlone ? nullptr : loadMainClassPlainly(main.name, hooks));
    if (!moduleAlone && !found) return false;
    std::optional<MainEntry> precheck = moduleAlone ? std::nullopt : findMainEntry(found.get(), rules);
    if (!moduleAlone && !precheck) return false;

    const SupportRequest request = supportRequest(main);
    const auto checked = makeLocalRef(env_, loadMainClassWithSupportClass(request.mode, request.what));
    if (moduleAlone) precheck = moduleMainEntry(checked.get(), request.what, rules);
    if (!precheck) return false;
    const std::optional<MainEntry> entry =
        entryToCall(moduleAlone ? checked.get() : found.get(), checked.get(), *precheck, rules);
    if (!entry) return false;
    return startMain(checked ? checked.get() : found.get(), *entry, call, hooks);
}

std::optional<VmSession::MainEntry> VmSession::moduleMainEntry(jclass loaded, const std::wstring& module,
                                                               const MainMethodRules& rules) {
    if (loaded == nullptr) {
        errors_.showFormatted(IDS_MAIN_CLASS_NOT_FOUND, {module});
        return std::nullopt;
    }
    return findMainEntry(loaded, rules);
}

std::optional<VmSession::MainEntry> VmSession::entryToCall(jclass found, jclass loaded, const MainEntry& precheck,
                                                           const MainMethodRules& rules) {
    // For a JavaFX application it is the support class's FX helper, whose own
    // static main starts the application.
    if (loaded != nullptr) return supportedMainEntry(found, loaded, precheck, rules);
    if (!precheck.fxHelper) return precheck;
    // Only the support class can start an application without main.
    errors_.show(loadStringTableText(IDS_NO_MAIN_METHOD));
    return std::nullopt;
}

bool VmSession::startMain(jclass mainClass, const MainEntry& entry, const MainCall& call, const MainHooks& hooks) {
    const auto javaArguments = makeLocalRef(env_, toJavaStringArray(call.arguments, env_));
    if (!javaArguments) {
        (*env_)->ExceptionDescribe(env_);
        return false;
    }
    // Second starts that arrived while the VM was being created are served
    // from here on.
    hooks.ready(vm_);
    watchExit(hooks);
    if (!callMainMethod(mainClass, entry, javaArguments.get())) return false;
    if ((*env_)->ExceptionCheck(env_)) {
        // The program has failed: its splash must not stay over what follows.
        hooks.threw();
        handleUncaughtException(call.showsUncaughtException);
    }
    return true;
}

VmSession::SupportRequest VmSession::supportRequest(const MainClass& mainClass) {
    // In jar mode the support class reads the manifest itself and puts its
    // Add-Opens, Add-Exports, Enable-Native-Access and Launcher-Agent-Class
    // in effect, as for java -jar; in module mode it loads the class from
    // the module, as for java --module.
    if (!mainClass.jar.empty()) return {SupportMode::Jar, mainClass.jar};
    const std::wstring& name = mainClass.name;
    if (mainClass.module.empty()) return {SupportMode::Class, name};
    return {SupportMode::Module, name.empty() ? mainClass.module : mainClass.module + L"/" + name};
}

jclass VmSession::loadMainClassWithSupportClass(SupportMode mode, const std::wstring& what) {
    const JvmFindClassFromBootLoaderProc findClassFromBootLoader = library_->findClassFromBootLoader();
    if (findClassFromBootLoader == nullptr) return nullptr;
    // Nothing that fails here is the user's concern: the class is known to
    // exist, and the plain lookup's result serves. What a failed step left
    // pending must go before the next JNI call.
    const auto support = makeLocalRef(env_, findClassFromBootLoader(env_, "sun/launcher/LauncherHelper"));
    if (!support) return clearPending<jclass>();
    const jmethodID checkAndLoadMain = (*env_)->GetStaticMethodID(env_, support.get(), "checkAndLoadMain",
                                                                  "(ZILjava/lang/String;)Ljava/lang/Class;");
    if (checkAndLoadMain == nullptr) return clearPending<jclass>();
    const auto name = makeLocalRef(env_, toJavaString(what, env_));
    if (!name) return clearPending<jclass>();
    // JNI_TRUE: problems are printed to standard error by the runtime itself.
    const auto loaded = static_cast<jclass>((*env_)->CallStaticObjectMethod(
        env_, support.get(), checkAndLoadMain, JNI_TRUE, static_cast<jint>(mode), name.get()));
    return loaded != nullptr ? loaded : clearPending<jclass>();
}

jclass VmSession::loadMainClassPlainly(const std::wstring& name, const MainHooks& hooks) {
    const std::wstring jniName = jniClassName(name);
    ClassLookup lookup = ClassLookup::Found;
    const jclass found = findClassNamed(env_, jniName, lookup);
    report_.note([&] { return L"Main class " + name + L": " + lookupText(lookup); });
    hooks.lookedUp();
    if (found != nullptr) return found;
    (*env_)->ExceptionDescribe(env_);
    // The messages name the class as the VM looked for it.
    if (lookup == ClassLookup::NameNotMade) errors_.showFormatted(IDS_MAIN_CLASS_NOT_LOADED, {jniName});
    if (lookup == ClassLookup::NotFound) errors_.showFormatted(IDS_MAIN_CLASS_NOT_FOUND, {jniName});
    return nullptr;
}

}  // namespace zelt
