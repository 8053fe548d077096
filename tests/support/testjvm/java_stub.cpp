// A stand-in for a runtime's bin\java.dll: a runtime folder is recognised by
// that file, and nothing calls into it.
#include <windows.h>

extern "C" __declspec(dllexport) int ZeltTestJavaStub()
{
    return 0;
}
