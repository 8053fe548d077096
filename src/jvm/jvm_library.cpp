#include "jvm/jvm_library.h"

#include "jvm/environment_text.h"
#include "resource_ids.h"
#include "win/dll_loading.h"
#include "win/string_table.h"

namespace zelt {

bool JvmLibrary::load(const std::wstring& path, StartupReport& report, const ErrorBox& errors) {
    const auto timer = report.phase(L"loading the JVM library");
    // A runtime's own DLLs lie in its bin folder, two levels above jvm.dll.
    const std::wstring binFolder = runtimeFoldersOf(path).bin;
    DWORD error = 0;
    const HMODULE library = loadLibraryBeside(path, binFolder, error);
    if (library == nullptr) {
        errors.showFormatted(IDS_JVM_NOT_LOADED, {path}, static_cast<std::int32_t>(error));
        return false;
    }
    const auto missingEntryPoint = [&] {
        errors.showFormatted(IDS_WINDOWS_EXCEPTION, {loadStringTableText(IDS_NO_CREATE_JAVA_VM)},
                             static_cast<std::int32_t>(error));
        return false;
    };
    createJavaVm_ = exportedAs<JniCreateJavaVmProc>(library, "JNI_CreateJavaVM", error);
    if (createJavaVm_ == nullptr) return missingEntryPoint();
    getDefaultJavaVmInitArgs_ =
        exportedAs<JniGetDefaultJavaVmInitArgsProc>(library, "JNI_GetDefaultJavaVMInitArgs", error);
    if (getDefaultJavaVmInitArgs_ == nullptr) return missingEntryPoint();
    // Older runtimes lack it; the main class is then found with FindClass.
    findClassFromBootLoader_ = exportedAs<JvmFindClassFromBootLoaderProc>(library, "JVM_FindClassFromBootLoader");
    return true;
}

std::size_t JvmLibrary::defaultThreadStackSize() const {
    JDK1_1InitArgs arguments{};
    arguments.version = JNI_VERSION_1_1;
    getDefaultJavaVmInitArgs_(&arguments);
    return arguments.javaStackSize > 0 ? static_cast<std::size_t>(arguments.javaStackSize) : 0;
}

}  // namespace zelt
