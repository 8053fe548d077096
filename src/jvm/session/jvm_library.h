#pragma once
// A runtime's JVM library, loaded for good, and the three entry points that
// the launch calls.
#include <cstddef>
#include <string>

#include "jvm/session/plain/jni_api.h"
#include "report/startup_report.h"
#include "win/error_box.h"

namespace zelt {

class JvmLibrary {
public:
    // Loads the library, its own DLLs found in the runtime's bin folder, and
    // finds its entry points, noting in the report what failed and why in
    // Windows' words. False when it cannot be used: showLoadFailure then
    // tells the user.
    bool load(const std::wstring& path, StartupReport& report);
    void showLoadFailure(const ErrorBox& errors) const;

    jint createJavaVm(JavaVM** vm, JNIEnv** env, JavaVMInitArgs* arguments) const {
        return createJavaVm_(vm, reinterpret_cast<void**>(env), arguments);
    }
    // The stack size the runtime gives its threads by default; 0 when it
    // names none.
    std::size_t defaultThreadStackSize() const;
    // Null for an older runtime that lacks it.
    JvmFindClassFromBootLoaderProc findClassFromBootLoader() const { return findClassFromBootLoader_; }

private:
    JniCreateJavaVmProc createJavaVm_ = nullptr;
    JniGetDefaultJavaVmInitArgsProc getDefaultJavaVmInitArgs_ = nullptr;
    JvmFindClassFromBootLoaderProc findClassFromBootLoader_ = nullptr;
    // The message of a failed load, with a line on what its code means.
    std::wstring failure_;
};

}  // namespace zelt
