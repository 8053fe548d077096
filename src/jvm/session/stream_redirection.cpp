#include "jvm/session/stream_redirection.h"

#include "jvm/session/java_strings.h"
#include "jvm/session/launch_time.h"
#include "jvm/session/plain/local_ref.h"
#include "win/folders.h"

namespace zelt {

void StreamRedirection::redirect(std::wstring& outputFile, bool appendOutput, std::wstring& errorFile,
                                 bool appendError) {
    const bool stamped = outputFile.find(L'%') != std::wstring::npos || errorFile.find(L'%') != std::wstring::npos;
    if (stamped) {
        const SYSTEMTIME time = launchTime();
        for (std::wstring* name : {&outputFile, &errorFile}) {
            if (name->find(L'%') != std::wstring::npos) expandTimestamp(*name, time);
        }
    }
    const struct {
        const std::wstring& name;
        bool append;
        Stream which;
    } streams[] = {{outputFile, appendOutput, Stream::output}, {errorFile, appendError, Stream::error}};
    for (const auto& stream : streams) {
        if (stream.name.empty()) continue;
        // A pending exception would make every later JNI call fail; it goes
        // to the Java standard error in force.
        if (!redirectStream(stream.name, stream.append, stream.which) && (*env_)->ExceptionCheck(env_)) {
            (*env_)->ExceptionDescribe(env_);
        }
    }
}

bool StreamRedirection::redirectStream(const std::wstring& name, bool append, Stream which) {
    // Informative only: opening the file tells whether it worked.
    ensureParentFolders(name);
    const auto javaName = makeLocalRef(env_, toJavaString(name, env_));
    if (!javaName) return false;

    const auto fileClass = makeLocalRef(env_, (*env_)->FindClass(env_, "java/io/FileOutputStream"));
    if (!fileClass) return false;
    const jmethodID openFile = (*env_)->GetMethodID(env_, fileClass.get(), "<init>", "(Ljava/lang/String;Z)V");
    if (openFile == nullptr) return false;
    const jboolean appendFlag = append ? JNI_TRUE : JNI_FALSE;
    const auto file =
        makeLocalRef(env_, (*env_)->NewObject(env_, fileClass.get(), openFile, javaName.get(), appendFlag));
    if (!file) return false;

    const auto printClass = makeLocalRef(env_, (*env_)->FindClass(env_, "java/io/PrintStream"));
    if (!printClass) return false;
    const jmethodID wrap = (*env_)->GetMethodID(env_, printClass.get(), "<init>", "(Ljava/io/OutputStream;)V");
    if (wrap == nullptr) return false;
    const auto printer = makeLocalRef(env_, (*env_)->NewObject(env_, printClass.get(), wrap, file.get()));
    if (!printer) return false;

    const auto system = makeLocalRef(env_, (*env_)->FindClass(env_, "java/lang/System"));
    if (!system) return false;
    const char* setter = which == Stream::output ? "setOut" : "setErr";
    const jmethodID install = (*env_)->GetStaticMethodID(env_, system.get(), setter, "(Ljava/io/PrintStream;)V");
    if (install == nullptr) return false;
    (*env_)->CallStaticVoidMethod(env_, system.get(), install, printer.get());
    return !(*env_)->ExceptionCheck(env_);
}

}  // namespace zelt
