// The entry points of the JVM library. Built twice: with the boot loader
// lookup (testjvm) and without it (testjvm_noboot, ZELT_TESTJVM_NO_BOOT_LOOKUP),
// as older runtimes lack that export.
#include <windows.h>

#include "jvm/session/plain/jni_api.h"
#include "vm.h"

extern "C" {

// With ZELT_TESTJVM_FAIL_LOAD in the environment the library refuses to load,
// as a runtime whose own dependencies fail to initialise does.
BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void*)
{
    return reason != DLL_PROCESS_ATTACH || GetEnvironmentVariableA("ZELT_TESTJVM_FAIL_LOAD", nullptr, 0) == 0;
}

__declspec(dllexport) jint JNICALL JNI_CreateJavaVM(JavaVM** vm, void** env, void* args)
{
    return zelt::testjvm::createVm(vm, env, args);
}

__declspec(dllexport) jint JNICALL JNI_GetDefaultJavaVMInitArgs(void* args)
{
    return zelt::testjvm::fillDefaultInitArgs(args);
}

#ifndef ZELT_TESTJVM_NO_BOOT_LOOKUP
__declspec(dllexport) jclass JNICALL JVM_FindClassFromBootLoader(JNIEnv* env, const char* name)
{
    return zelt::testjvm::findBootClass(env, name);
}
#endif

}  // extern "C"

// The entry points must keep the types the launcher calls them through.
namespace {
[[maybe_unused]] constexpr JniCreateJavaVmProc createMatches = JNI_CreateJavaVM;
[[maybe_unused]] constexpr JniGetDefaultJavaVmInitArgsProc defaultsMatch = JNI_GetDefaultJavaVMInitArgs;
#ifndef ZELT_TESTJVM_NO_BOOT_LOOKUP
[[maybe_unused]] constexpr JvmFindClassFromBootLoaderProc bootLookupMatches = JVM_FindClassFromBootLoader;
#endif
}  // namespace
