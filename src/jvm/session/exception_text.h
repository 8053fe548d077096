#pragma once
// The stack trace of a Java exception as text, for the uncaught-exception
// dialog.
#include <string>

#include "jvm/session/plain/jni_api.h"

namespace zelt {

// What the throwable's printStackTrace(PrintStream) writes, through a
// ByteArrayOutputStream, as UTF-16 text; empty when it cannot be produced.
// The exception must no longer be pending. Exceptions raised on the way are
// printed to the Java standard error and cleared.
std::wstring describeException(jthrowable exception, JNIEnv* env);

}  // namespace zelt
