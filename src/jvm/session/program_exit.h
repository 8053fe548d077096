#pragma once
// Ending the Java program from outside it, as the java command does on
// Ctrl+C: Runtime.exit on a thread of the launcher's, so that the program's
// shutdown hooks run and the VM's exit hook reports the code.
#include "jvm/session/plain/jni_api.h"

namespace zelt {

// Attaches the calling thread to the VM (as a daemon, so that no wait for
// the program's last thread waits for it) and calls
// Runtime.getRuntime().exit(code). Returns only when that failed: the VM
// ends the process once the hooks have run.
void exitJavaProgram(JavaVM* vm, jint code);

}  // namespace zelt
