#include "jvm/session/jvm_library.h"

#include "base/plain/message_format.h"
#include "jvm/command/plain/environment_text.h"
#include "resource_ids.h"
#include "win/dll_loading.h"
#include "win/error_text.h"
#include "win/string_table.h"

namespace zelt {
namespace {

// The codes a failed load of a JVM library meets most, in plain words.
struct LoadErrorMeaning {
    DWORD error;
    unsigned text;
};
constexpr LoadErrorMeaning loadErrorMeanings[] = {
    {ERROR_BAD_EXE_FORMAT, IDS_JVM_OTHER_PROCESSOR},
    {ERROR_MOD_NOT_FOUND, IDS_JVM_DEPENDENCY_MISSING},
};

std::wstring loadErrorMeaning(DWORD error) {
    for (const LoadErrorMeaning& meaning : loadErrorMeanings) {
        if (meaning.error == error) return loadStringTableText(meaning.text);
    }
    return {};
}

// "<what>: Windows error 193: <Windows' own words>", for the report.
std::wstring errorLine(std::wstring_view what, DWORD error, const std::wstring& path) {
    return std::wstring(what) + L": Windows error " + std::to_wstring(error) + L": " + systemErrorText(error, path);
}

}  // namespace

bool JvmLibrary::load(const std::wstring& path, StartupReport& report) {
    const auto timer = report.phase(L"loading the JVM library");
    // A runtime's own DLLs lie in its bin folder, two levels above jvm.dll.
    const std::wstring binFolder = runtimeFoldersOf(path).bin;
    DWORD error = 0;
    const HMODULE library = loadLibraryBeside(path, binFolder, error);
    if (library == nullptr) {
        report.note([&] { return errorLine(L"JVM library not loaded", error, path); });
        failure_ = withAddedLine(
            formatMessage(loadStringTableText(IDS_JVM_NOT_LOADED), {path}, static_cast<std::int32_t>(error)),
            loadErrorMeaning(error));
        return false;
    }
    const auto missingEntryPoint = [&](std::wstring_view name) {
        report.note([&] { return errorLine(L"JVM library without " + std::wstring(name), error, path); });
        failure_ = withAddedLine(formatMessage(loadStringTableText(IDS_WINDOWS_EXCEPTION),
                                               {loadStringTableText(IDS_NO_CREATE_JAVA_VM)},
                                               static_cast<std::int32_t>(error)),
                                 formatMessage(loadStringTableText(IDS_NOT_A_JVM_LIBRARY), {path}));
        return false;
    };
    createJavaVm_ = exportedAs<JniCreateJavaVmProc>(library, "JNI_CreateJavaVM", error);
    if (createJavaVm_ == nullptr) return missingEntryPoint(L"JNI_CreateJavaVM");
    getDefaultJavaVmInitArgs_ =
        exportedAs<JniGetDefaultJavaVmInitArgsProc>(library, "JNI_GetDefaultJavaVMInitArgs", error);
    if (getDefaultJavaVmInitArgs_ == nullptr) return missingEntryPoint(L"JNI_GetDefaultJavaVMInitArgs");
    // Older runtimes lack it; the main class is then found with FindClass.
    findClassFromBootLoader_ = exportedAs<JvmFindClassFromBootLoaderProc>(library, "JVM_FindClassFromBootLoader");
    return true;
}

void JvmLibrary::showLoadFailure(const ErrorBox& errors) const { errors.show(failure_); }

std::size_t JvmLibrary::defaultThreadStackSize() const {
    JDK1_1InitArgs arguments{};
    arguments.version = JNI_VERSION_1_1;
    getDefaultJavaVmInitArgs_(&arguments);
    return arguments.javaStackSize > 0 ? static_cast<std::size_t>(arguments.javaStackSize) : 0;
}

}  // namespace zelt
