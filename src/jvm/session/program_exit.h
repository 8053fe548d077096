#pragma once
// Ending the Java program from outside it, as the java command does on
// Ctrl+C: Runtime.exit on a thread of the launcher's, so that the program's
// shutdown hooks run and the VM's exit hook reports the code.
#include <string>

#include "jvm/session/plain/jni_api.h"

namespace zelt {

// Attaches the calling thread to the VM (as a daemon, so that no wait for
// the program's last thread waits for it) and calls
// Runtime.getRuntime().exit(code). Returns only when that failed: the VM
// ends the process once the hooks have run.
void exitJavaProgram(JavaVM* vm, jint code);

// Attaches the calling thread as a daemon, calls the program's own static
// stop method, `void method(String[])` of the class (as the program names
// it) with no arguments, and detaches: the program ends by itself, when its
// last non-daemon thread has ended. False when the method was not found or
// threw (what it threw goes to the standard error).
bool callStopMethod(JavaVM* vm, const std::wstring& className, const std::wstring& method);

}  // namespace zelt
