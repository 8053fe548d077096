#include "jvm/session/exception_text.h"

#include "jvm/session/java_strings.h"
#include "jvm/session/plain/local_ref.h"

namespace zelt {
namespace {

// The stack trace goes through bytes; both ends name UTF-8, so that no
// character of a message is lost to the runtime's default charset (a Western
// code page on most Windows systems before Java 18).
constexpr wchar_t traceCharset[] = L"UTF-8";

void describePending(JNIEnv* env) {
    if ((*env)->ExceptionCheck(env)) (*env)->ExceptionDescribe(env);
}

// The empty text of a failed step, with whatever it left pending printed.
std::wstring failed(JNIEnv* env) {
    describePending(env);
    return {};
}

}  // namespace

std::wstring describeException(jthrowable exception, JNIEnv* env) {
    const auto bufferClass = makeLocalRef(env, (*env)->FindClass(env, "java/io/ByteArrayOutputStream"));
    if (!bufferClass) return failed(env);
    const jmethodID newBuffer = (*env)->GetMethodID(env, bufferClass.get(), "<init>", "()V");
    if (newBuffer == nullptr) return failed(env);
    const auto buffer = makeLocalRef(env, (*env)->NewObject(env, bufferClass.get(), newBuffer));
    if (!buffer) return failed(env);

    const auto charset = makeLocalRef(env, toJavaString(traceCharset, env));
    if (!charset) return failed(env);
    const auto printClass = makeLocalRef(env, (*env)->FindClass(env, "java/io/PrintStream"));
    if (!printClass) return failed(env);
    const jmethodID newPrinter =
        (*env)->GetMethodID(env, printClass.get(), "<init>", "(Ljava/io/OutputStream;ZLjava/lang/String;)V");
    if (newPrinter == nullptr) return failed(env);
    const jboolean autoFlush = JNI_FALSE;
    const auto printer =
        makeLocalRef(env, (*env)->NewObject(env, printClass.get(), newPrinter, buffer.get(), autoFlush, charset.get()));
    if (!printer) return failed(env);

    const auto exceptionClass = makeLocalRef(env, (*env)->GetObjectClass(env, exception));
    if (!exceptionClass) return failed(env);
    const jmethodID print =
        (*env)->GetMethodID(env, exceptionClass.get(), "printStackTrace", "(Ljava/io/PrintStream;)V");
    if (print == nullptr) return failed(env);
    (*env)->CallVoidMethod(env, exception, print, printer.get());
    describePending(env);

    const jmethodID toText =
        (*env)->GetMethodID(env, bufferClass.get(), "toString", "(Ljava/lang/String;)Ljava/lang/String;");
    if (toText == nullptr) return failed(env);
    const auto text =
        makeLocalRef(env, static_cast<jstring>((*env)->CallObjectMethod(env, buffer.get(), toText, charset.get())));
    describePending(env);
    return fromJavaString(text.get(), env);
}

}  // namespace zelt
