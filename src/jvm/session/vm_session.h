#pragma once
// The Java VM of a launch, from its creation to its destruction. It is
// created on the thread that then calls the main class; second starts reach
// it from threads of their own (the hooks of invokeMain), and the shutdown
// destroys it on whichever thread ends the launch.
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/plain/text.h"
#include "config/plain/launch_plan.h"
#include "jvm/session/jvm_library.h"
#include "jvm/session/plain/jni_api.h"
#include "jvm/session/plain/main_method_rules.h"
#include "jvm/session/vm_output.h"
#include "report/startup_report.h"
#include "win/error_box.h"

namespace zelt {

class VmSession {
public:
    // What the launch does around the main method, on the VM's thread.
    struct MainHooks {
        // The main class has been looked up (found or not), before anything
        // is shown about it: the report can now tell the outcome.
        std::function<void()> lookedUp;
        // The main method is about to be called: from now on the VM may
        // serve second starts.
        std::function<void(JavaVM*)> ready;
        // The main method ended with an exception, before anything is shown
        // about it.
        std::function<void()> threw;
        // The Java program ends the process with this code (System.exit).
        // Called inside the VM on the exiting thread, after the program's
        // shutdown hooks have run; when it returns, the VM ends the process
        // with the code. Not called for an exit the launcher asks for, nor
        // for one before main is called.
        std::function<void(int)> exits;
    };

    // What invokeMain starts, and how.
    struct MainCall {
        const MainClass& mainClass;
        const TextList& arguments;
        // "Failure Check": an uncaught exception of main is shown.
        bool showsUncaughtException = false;
        // The IBM keep-alive: an IBM runtime ends the process when the Java
        // program ends, and the thread stays attached until then.
        bool keepsThreadAttached = false;
    };

    VmSession(StartupReport& report, const ErrorBox& errors) : report_(report), errors_(errors) {}
    VmSession(const VmSession&) = delete;
    VmSession& operator=(const VmSession&) = delete;

    // Creates the VM with the options and the launcher's exit and abort
    // hooks, noting the outcome and what the VM wrote meanwhile in the
    // report; the library must outlive the session. False when the VM was
    // not created: showCreationFailure then tells the user why, in the VM's
    // words too.
    bool create(const JvmLibrary& library, std::vector<std::string>& options);
    void showCreationFailure() const;

    // Sends the Java program's standard streams to the output files, before
    // the main class is looked up; the files keep their expanded names. The
    // VM's own output follows its standard error.
    void redirectStreams(OutputFiles& files);

    // Finds the main class, calls its main method with the arguments and
    // detaches the thread. True when main was called (whatever it threw) and
    // the thread detached; false after the user was told what failed.
    // The main methods accepted are those of the runtime's support class.
    bool invokeMain(const MainCall& call, const MainMethodRules& rules, const MainHooks& hooks);
    // main ended with an exception that did not stop the program: the
    // process then ends with 1, as a failure.
    bool mainThrew() const { return mainThrew_; }

    // Destroys the VM, which waits for the Java program's last non-daemon
    // thread; false when there is no VM (not created, or destroyed before).
    bool destroy();

private:
    // The main method found and how it is called.
    struct MainEntry {
        MainForm form = MainForm::StaticWithArguments;
        jmethodID method = nullptr;
        // A JavaFX application: the support class substitutes its helper.
        bool fxHelper = false;
    };

    bool callMain(const MainCall& call, const MainMethodRules& rules, const MainHooks& hooks);
    // How the support class is told what to start: java's launch modes.
    enum class SupportMode : jint { Class = 1, Jar = 2, Module = 3 };
    struct SupportRequest {
        SupportMode mode;
        std::wstring what;  // the class name, the jar's path or module[/class]
    };
    static SupportRequest supportRequest(const MainClass& mainClass);
    jclass loadMainClassWithSupportClass(SupportMode mode, const std::wstring& what);
    // name: as the program names it.
    jclass loadMainClassPlainly(const std::wstring& name, const MainHooks& hooks);
    // The main method the rules accept; nothing after its message.
    std::optional<MainEntry> findMainEntry(jclass mainClass, const MainMethodRules& rules);
    jmethodID findMainOfForm(jclass mainClass, MainForm form);
    bool extendsFxApplication(jclass mainClass);
    // False with NoSuchMethodError pending.
    bool hasNoArgumentConstructor(jclass mainClass);
    // The main method of a module alone, in the class that the support class
    // loaded from it (`loaded`, null when it could not); nothing after its
    // message.
    std::optional<MainEntry> moduleMainEntry(jclass loaded, const std::wstring& module, const MainMethodRules& rules);
    // The main method that is called: the one in the class that the support
    // class loaded when it could (supportedMainEntry), else the one the
    // plain lookup found; nothing after its message.
    std::optional<MainEntry> entryToCall(jclass found, jclass loaded, const MainEntry& precheck,
                                         const MainMethodRules& rules);
    // Calls main with the program's arguments, from the moment the VM
    // serves second starts, and deals with what it threw. False when main
    // was not called.
    bool startMain(jclass mainClass, const MainEntry& entry, const MainCall& call, const MainHooks& hooks);
    // The main method of the class the support class returned (`loaded`,
    // which is its FX helper rather than `found` for a JavaFX application);
    // nothing after its message.
    std::optional<MainEntry> supportedMainEntry(jclass found, jclass loaded, const MainEntry& precheck,
                                                const MainMethodRules& rules);
    // The form the support class found, from its isStaticMain and noArgMain.
    std::optional<MainForm> formOfSupportClass();
    // False when an instance main's object cannot be made for want of a
    // constructor; an exception main threw is left pending.
    bool callMainMethod(jclass mainClass, const MainEntry& entry, jobjectArray arguments);
    // Clears what a failed step left pending, before the next JNI call.
    template <typename Result>
    Result clearPending() {
        if ((*env_)->ExceptionCheck(env_)) (*env_)->ExceptionClear(env_);
        return Result{};
    }
    void handleUncaughtException(bool showDialog);
    // From now on the VM's exit hook reaches hooks.exits.
    void watchExit(const MainHooks& hooks);
    friend void JNICALL exitHook(jint code);

    StartupReport& report_;
    const ErrorBox& errors_;
    const JvmLibrary* library_ = nullptr;
    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
    jint creation_ = JNI_OK;
    VmOutput output_;
    bool mainThrew_ = false;
    std::function<void(int)> exits_;
    // Set before the launcher itself ends the program (the exception
    // dialog's choice to stop it).
    std::atomic<bool> launcherExits_{false};
};

}  // namespace zelt
