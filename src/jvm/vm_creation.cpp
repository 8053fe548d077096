#include <array>

#include "core/launcher_app.h"
#include "resource_ids.h"
#include "win/string_table.h"

namespace zelt {
namespace {

// The VM calls these when the Java program exits or aborts; returning lets it
// finish the job itself.
void JNICALL exitHook(jint) {}
void JNICALL abortHook() {}

struct CreationFailure {
    jint result;
    unsigned reasonText;
};

constexpr std::array<CreationFailure, 6> creationFailures{{
    {JNI_ERR, IDS_REASON_UNKNOWN},
    {JNI_EDETACHED, IDS_REASON_DETACHED},
    {JNI_EVERSION, IDS_REASON_VERSION},
    {JNI_ENOMEM, IDS_REASON_NO_MEMORY},
    {JNI_EEXIST, IDS_REASON_EXISTS},
    {JNI_EINVAL, IDS_REASON_INVALID},
}};

std::wstring creationFailureReason(jint result) {
    for (const CreationFailure& failure : creationFailures) {
        if (failure.result == result) return loadStringTableText(failure.reasonText);
    }
    return {};
}

}  // namespace

bool LauncherApp::createVm() {
    std::vector<JavaVMOption> options;
    options.reserve(vmOptions_.size() + 2);
    for (std::string& option : vmOptions_) options.push_back({option.data(), nullptr});
    char abortOption[] = "abort";
    char exitOption[] = "exit";
    options.push_back({abortOption, reinterpret_cast<void*>(&abortHook)});
    options.push_back({exitOption, reinterpret_cast<void*>(&exitHook)});

    JavaVMInitArgs arguments{};
    arguments.version = JNI_VERSION_1_2;
    arguments.nOptions = static_cast<jint>(options.size());
    arguments.options = options.data();
    arguments.ignoreUnrecognized = JNI_FALSE;

    const jint result = createVmTimed(arguments);
    report_.note([&] {
        return L"VM creation: " + (result == JNI_OK ? std::wstring(L"done") : creationFailureReason(result));
    });
    writeReport();
    if (result != JNI_OK) {
        showFormattedError(IDS_JNI_EXCEPTION, {loadStringTableText(IDS_VM_NOT_CREATED), creationFailureReason(result)});
        return false;
    }
    redirectStandardStreams();
    return true;
}

jint LauncherApp::createVmTimed(JavaVMInitArgs& arguments) {
    const auto timer = report_.phase(L"creating the VM");
    return createJavaVm_(&vm_, reinterpret_cast<void**>(&env_), &arguments);
}

void LauncherApp::destroyVm() {
    if (vm_ == nullptr) return;
    // Returns only when the Java program's last non-daemon thread has ended;
    // second starts are served until then.
    (*vm_)->DestroyJavaVM(vm_);
    instance_.forgetVm();
    vm_ = nullptr;
}

}  // namespace zelt
