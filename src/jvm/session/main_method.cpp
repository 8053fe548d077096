// Which main method a class offers, and calling it the way java does on the
// runtime at hand.
#include <array>

#include "jvm/session/plain/local_ref.h"
#include "jvm/session/vm_session.h"
#include "resource_ids.h"
#include "win/string_table.h"

namespace zelt {
namespace {

constexpr const char* argumentsSignature = "([Ljava/lang/String;)V";
constexpr const char* noArgumentsSignature = "()V";

// After the static main with arguments, in java's order.
constexpr std::array<MainForm, 3> laterForms{
    MainForm::InstanceWithArguments,
    MainForm::StaticWithoutArguments,
    MainForm::InstanceWithoutArguments,
};

}  // namespace

jmethodID VmSession::findMainOfForm(jclass mainClass, MainForm form) {
    const char* signature = takesArguments(form) ? argumentsSignature : noArgumentsSignature;
    return isInstanceMain(form) ? (*env_)->GetMethodID(env_, mainClass, "main", signature)
                                : (*env_)->GetStaticMethodID(env_, mainClass, "main", signature);
}

bool VmSession::hasNoArgumentConstructor(jclass mainClass) {
    return (*env_)->GetMethodID(env_, mainClass, "<init>", noArgumentsSignature) != nullptr;
}

bool VmSession::extendsFxApplication(jclass mainClass) {
    const auto application = makeLocalRef(env_, (*env_)->FindClass(env_, "javafx/application/Application"));
    if (!application) return clearPending<bool>();
    return (*env_)->IsAssignableFrom(env_, mainClass, application.get()) == JNI_TRUE;
}

std::optional<VmSession::MainEntry> VmSession::findMainEntry(jclass mainClass, const MainMethodRules& rules) {
    // The support class hands every Application subclass to its FX helper,
    // main or not.
    if (rules.fxApplication && extendsFxApplication(mainClass)) {
        return MainEntry{MainForm::StaticWithArguments, nullptr, true};
    }
    if (const jmethodID main = findMainOfForm(mainClass, MainForm::StaticWithArguments)) {
        return MainEntry{MainForm::StaticWithArguments, main};
    }
    // A VM leaves NoSuchMethodError pending and prints it to a standard error
    // that a GUI process does not have, so the user is told in any case.
    (*env_)->ExceptionDescribe(env_);
    if (rules.instanceAndNoArgumentMain) {
        for (const MainForm form : laterForms) {
            const jmethodID main = findMainOfForm(mainClass, form);
            if (main == nullptr) {
                clearPending<bool>();
                continue;
            }
            // An instance main needs an object, made as java makes it.
            if (isInstanceMain(form) && !hasNoArgumentConstructor(mainClass)) {
                clearPending<bool>();
                break;
            }
            return MainEntry{form, main};
        }
    }
    errors_.show(loadStringTableText(IDS_NO_MAIN_METHOD));
    return std::nullopt;
}

std::optional<MainForm> VmSession::formOfSupportClass() {
    const auto support =
        makeLocalRef(env_, library_->findClassFromBootLoader()(env_, "sun/launcher/LauncherHelper"));
    if (!support) return clearPending<std::optional<MainForm>>();
    const jfieldID isStatic = (*env_)->GetStaticFieldID(env_, support.get(), "isStaticMain", "Z");
    if (isStatic == nullptr) return clearPending<std::optional<MainForm>>();
    const jfieldID noArguments = (*env_)->GetStaticFieldID(env_, support.get(), "noArgMain", "Z");
    if (noArguments == nullptr) return clearPending<std::optional<MainForm>>();
    const bool staticMain = (*env_)->GetStaticBooleanField(env_, support.get(), isStatic) == JNI_TRUE;
    const bool withoutArguments = (*env_)->GetStaticBooleanField(env_, support.get(), noArguments) == JNI_TRUE;
    if (staticMain) return withoutArguments ? MainForm::StaticWithoutArguments : MainForm::StaticWithArguments;
    return withoutArguments ? MainForm::InstanceWithoutArguments : MainForm::InstanceWithArguments;
}

std::optional<VmSession::MainEntry> VmSession::supportedMainEntry(jclass found, jclass loaded,
                                                                  const MainEntry& precheck,
                                                                  const MainMethodRules& rules) {
    MainForm form = precheck.form;
    const bool helper = (*env_)->IsSameObject(env_, found, loaded) != JNI_TRUE;
    if (helper) {
        form = MainForm::StaticWithArguments;
    } else if (rules.supportClassTellsForm) {
        // Where the support class says which form it chose, java calls that
        // one; ours agrees unless the two disagree on the order.
        form = formOfSupportClass().value_or(precheck.form);
    }
    const jmethodID main = findMainOfForm(loaded, form);
    if (main != nullptr) return MainEntry{form, main, helper};
    (*env_)->ExceptionDescribe(env_);
    errors_.show(loadStringTableText(IDS_NO_MAIN_METHOD));
    return std::nullopt;
}

bool VmSession::callMainMethod(jclass mainClass, const MainEntry& entry, jobjectArray arguments) {
    if (!isInstanceMain(entry.form)) {
        if (takesArguments(entry.form)) {
            (*env_)->CallStaticVoidMethod(env_, mainClass, entry.method, arguments);
        } else {
            (*env_)->CallStaticVoidMethod(env_, mainClass, entry.method);
        }
        return true;
    }
    const jmethodID constructor = (*env_)->GetMethodID(env_, mainClass, "<init>", noArgumentsSignature);
    if (constructor == nullptr) {
        (*env_)->ExceptionDescribe(env_);
        errors_.show(loadStringTableText(IDS_NO_MAIN_METHOD));
        return false;
    }
    // A constructor that throws fails the program as main throwing would.
    const auto program = makeLocalRef(env_, (*env_)->NewObject(env_, mainClass, constructor));
    if (!program) return true;
    if (takesArguments(entry.form)) {
        (*env_)->CallVoidMethod(env_, program.get(), entry.method, arguments);
    } else {
        (*env_)->CallVoidMethod(env_, program.get(), entry.method);
    }
    return true;
}

}  // namespace zelt
