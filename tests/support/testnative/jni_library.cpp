// A JNI library that imports a DLL of its own, so that loading it fails
// unless Windows finds zelt_native_dep.dll on its search path.
#include <windows.h>

extern "C" __declspec(dllimport) int zeltNativeDependency();

// JNICALL is __stdcall on 32-bit Windows.
extern "C" __declspec(dllexport) int __stdcall Java_zelt_test_Native_answer(void*, void*)
{
    return zeltNativeDependency();
}
