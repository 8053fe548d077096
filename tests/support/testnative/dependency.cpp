// The DLL that the test's JNI library imports: it only has to be found.
#include <windows.h>

extern "C" __declspec(dllexport) int zeltNativeDependency()
{
    return 42;
}
