#pragma once
// The Java program's standard output and error sent to files. The redirection
// is done inside Java: a FileOutputStream on the file, wrapped in a
// PrintStream that System.setOut or System.setErr installs, so that output of
// the VM's native code is not affected.
#include <string>

#include "jvm/session/plain/jni_api.h"

namespace zelt {

class StreamRedirection {
public:
    // env: the JNI environment of the calling thread, with no exception pending.
    explicit StreamRedirection(JNIEnv* env) : env_(env) {}

    // Expands the time stamps of both names with one launch time (the
    // callers' texts keep the expanded names), then installs the output
    // stream and the error stream, each when its name is not empty. A file
    // that cannot be opened leaves its Java stream as it was, and the Java
    // exception is printed to the standard error in force; the other stream
    // still goes ahead. Nothing is shown to the user.
    void redirect(std::wstring& outputFile, bool appendOutput, std::wstring& errorFile, bool appendError);

private:
    enum class Stream { output, error };

    // True when the new stream is installed; false may leave an exception
    // pending.
    bool redirectStream(const std::wstring& name, bool append, Stream which);

    JNIEnv* env_;
};

}  // namespace zelt
