#include "core/launcher_app.h"
#include "jvm/environment_text.h"
#include "resource_ids.h"
#include "win/dll_loading.h"
#include "win/string_table.h"

namespace zelt {
namespace {

// Casting an export to its real signature is the one way to call it.
template <typename Procedure>
Procedure procedureAs(FARPROC procedure) {
    return reinterpret_cast<Procedure>(reinterpret_cast<void (*)()>(procedure));
}

}  // namespace

bool LauncherApp::loadJvmLibrary(const std::wstring& path) {
    const auto timer = report_.phase(L"loading the JVM library");
    // A runtime's own DLLs lie in its bin folder, two levels above jvm.dll.
    const std::wstring binFolder = runtimeFoldersOf(path).bin;
    DWORD error = 0;
    const HMODULE library = loadLibraryBeside(path, binFolder, error);
    if (library == nullptr) {
        showFormattedError(IDS_JVM_NOT_LOADED, {path}, static_cast<std::int32_t>(error));
        return false;
    }
    const auto missingEntryPoint = [&] {
        showFormattedError(IDS_WINDOWS_EXCEPTION, {loadStringTableText(IDS_NO_CREATE_JAVA_VM)},
                           static_cast<std::int32_t>(error));
        return false;
    };
    createJavaVm_ = procedureAs<JniCreateJavaVmProc>(exportedProcedure(library, "JNI_CreateJavaVM", error));
    if (createJavaVm_ == nullptr) return missingEntryPoint();
    getDefaultJavaVmInitArgs_ =
        procedureAs<JniGetDefaultJavaVmInitArgsProc>(exportedProcedure(library, "JNI_GetDefaultJavaVMInitArgs", error));
    if (getDefaultJavaVmInitArgs_ == nullptr) return missingEntryPoint();
    // Older runtimes lack it; the main class is then found with FindClass.
    DWORD ignored = 0;
    findClassFromBootLoader_ =
        procedureAs<JvmFindClassFromBootLoaderProc>(exportedProcedure(library, "JVM_FindClassFromBootLoader", ignored));
    return true;
}

std::size_t LauncherApp::defaultThreadStackSize() {
    JDK1_1InitArgs arguments{};
    arguments.version = JNI_VERSION_1_1;
    getDefaultJavaVmInitArgs_(&arguments);
    return arguments.javaStackSize > 0 ? static_cast<std::size_t>(arguments.javaStackSize) : 0;
}

}  // namespace zelt
