// The runtime classes of the test VM, each with just the members the
// launcher reaches through JNI.
#include <windows.h>

#include "classes.h"
#include "launcher_helper.h"
#include "report_writer.h"
#include "vm.h"

namespace zelt::testjvm {
namespace {

jvalue nothing()
{
    return jvalue{};
}

jvalue objectResult(Invocation& call, Object* object, std::string origin = {})
{
    jvalue value{};
    value.l = newLocalRef(call.thread, object, std::move(origin));
    return value;
}

// A null argument where the Java method would dereference it.
bool nullArgument(Invocation& call, Object* object)
{
    if (object != nullptr) return false;
    throwNew(call.thread, "java/lang/NullPointerException", u"");
    return true;
}

jvalue stringFromChars(Invocation& call)
{
    Object* chars = call.object(0);
    if (!nullArgument(call, chars)) call.self->chars = chars->chars;
    return nothing();
}

jvalue stringEmpty(Invocation&)
{
    return nothing();
}

jvalue stringLength(Invocation& call)
{
    jvalue value{};
    value.i = static_cast<jint>(call.self->chars.size());
    return value;
}

jvalue stringToString(Invocation& call)
{
    return objectResult(call, call.self);
}

jvalue runtimeGetRuntime(Invocation& call)
{
    static Object* const runtime = allocate(runtimeClass("java/lang/Runtime"));
    return objectResult(call, runtime);
}

// No hook is ever added, so there is none to remove; once the VM shuts down
// the real method refuses with IllegalStateException.
jvalue runtimeRemoveShutdownHook(Invocation& call)
{
    if (nullArgument(call, call.object(0))) return nothing();
    if (isShuttingDown()) throwNew(call.thread, "java/lang/IllegalStateException", u"Shutdown in progress");
    return nothing();
}

jvalue threadCurrentThread(Invocation& call)
{
    return objectResult(call, allocate(runtimeClass("java/lang/Thread")));
}

jvalue systemExitMethod(Invocation& call)
{
    systemExit(call.args[0].i);
}

// What System.exit calls, from whichever thread calls it: an attached one
// of the launcher's too.
jvalue runtimeExitMethod(Invocation& call)
{
    reportNumber("runtime.exit.thread", GetCurrentThreadId());
    reportFlag("runtime.exit.daemon", call.thread.daemon);
    systemExit(call.args[0].i);
}

void recordStream(const char* key, Object* printStream)
{
    Object* target = printStream != nullptr ? printStream->target : nullptr;
    if (target != nullptr && target->kind == ObjectKind::fileStream) {
        reportUnits(key, target->path);
        reportFlag(std::string(key) + ".append", target->append);
    } else {
        report(key, "");
    }
}

jvalue systemSetOut(Invocation& call)
{
    vm().out = call.object(0);
    recordStream("stream.out", vm().out);
    return nothing();
}

jvalue systemSetErr(Invocation& call)
{
    vm().err = call.object(0);
    recordStream("stream.err", vm().err);
    return nothing();
}

// checkAndLoadMain(printToStderr, mode, name): the class named in dotted form,
// or null with an exception pending. With -Dzelt.test.helperExits=true it ends
// the process with 1 instead, as a runtime's own helper does.
jvalue checkAndLoadMain(Invocation& call)
{
    if (runtimeGeneration() != 0) return generationalCheckAndLoadMain(call);
    Object* name = call.object(2);
    reportFlag("helper.printToStderr", call.args[0].z != 0);
    reportNumber("helper.mode", call.args[1].i);
    reportUnits("helper.name", name != nullptr ? name->chars : u"");
    if (nullArgument(call, name)) return nothing();

    std::string dotted = toModifiedUtf8(name->chars);
    std::string slashed;
    bool wellFormed = call.args[1].i == 1 && dotted.find('/') == std::string::npos;
    for (char c : dotted) slashed += c == '.' ? '/' : c;
    ClassInfo* cls = wellFormed ? lookupClass(slashed, vm().classPathSet) : nullptr;
    const std::string* exits = property("zelt.test.helperExits");
    bool helperExits = exits != nullptr && *exits == "true";
    if (cls == nullptr) {
        reportFlag("helper.found", false);
        if (helperExits) {
            printErr("Error: Could not find or load main class " + dotted + "\r\n");
            systemExit(1);
        }
        throwNew(call.thread, "java/lang/ClassNotFoundException", name->chars);
        return nothing();
    }
    reportFlag("helper.found", true);
    if (helperExits && findMethod(cls, "main", "([Ljava/lang/String;)V", true) == nullptr) {
        printErr("Error: Main method not found in class " + dotted + "\r\n");
        systemExit(1);
    }
    return objectResult(call, cls->mirror, "checkAndLoadMain");
}

jvalue fileStreamOpen(Invocation& call)
{
    Object* path = call.object(0);
    if (nullArgument(call, path)) return nothing();
    bool append = call.args[1].z != 0;
    std::wstring widePath(path->chars.begin(), path->chars.end());
    HANDLE file = CreateFileW(widePath.c_str(), append ? FILE_APPEND_DATA : GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, append ? OPEN_ALWAYS : CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        throwNew(call.thread, "java/io/FileNotFoundException",
                 path->chars + u" (Windows error " + widen(std::to_string(error)) + u")");
        return nothing();
    }
    call.self->file = file;
    call.self->path = path->chars;
    call.self->append = append;
    return nothing();
}

jvalue byteStreamOpen(Invocation&)
{
    return nothing();
}

jvalue byteStreamToString(Invocation& call)
{
    return objectResult(call, newString(fromUtf8(call.self->bytes)));
}

// Text goes out as UTF-8 whatever the charset; a stream asked for another
// one fails as a runtime without it would.
bool unsupportedCharset(Invocation& call, Object* name)
{
    if (nullArgument(call, name)) return true;
    std::u16string lower;
    for (char16_t c : name->chars) lower += c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
    if (lower == u"utf-8" || lower == u"utf8") return false;
    throwNew(call.thread, "java/io/UnsupportedEncodingException", name->chars);
    return true;
}

jvalue byteStreamToStringIn(Invocation& call)
{
    if (unsupportedCharset(call, call.object(0))) return nothing();
    return byteStreamToString(call);
}

jvalue printStreamOpen(Invocation& call)
{
    Object* target = call.object(0);
    if (!nullArgument(call, target)) call.self->target = target;
    return nothing();
}

jvalue printStreamOpenIn(Invocation& call)
{
    Object* target = call.object(0);
    if (nullArgument(call, target) || unsupportedCharset(call, call.object(2))) return nothing();
    call.self->target = target;
    return nothing();
}

jvalue printStreamPrintln(Invocation& call)
{
    Object* text = call.object(0);
    writeStream(call.self, false, (text != nullptr ? toUtf8(text->chars) : std::string("null")) + "\r\n");
    return nothing();
}

jvalue throwableEmpty(Invocation&)
{
    return nothing();
}

jvalue throwableWithMessage(Invocation& call)
{
    Object* message = call.object(0);
    call.self->hasMessage = message != nullptr;
    if (message != nullptr) call.self->message = message->chars;
    return nothing();
}

jvalue throwableGetMessage(Invocation& call)
{
    return objectResult(call, call.self->hasMessage ? newString(call.self->message) : nullptr);
}

jvalue throwableToString(Invocation& call)
{
    std::u16string text = widen(dottedName(call.self->cls->name));
    if (call.self->hasMessage) text += u": " + call.self->message;
    return objectResult(call, newString(text));
}

jvalue throwablePrintTo(Invocation& call)
{
    Object* stream = call.object(0);
    if (nullArgument(call, stream)) return nothing();
    // -Dzelt.test.stackTraceFails=true: a throwable whose printStackTrace
    // throws before it has printed anything.
    const std::string* fails = property("zelt.test.stackTraceFails");
    if (fails != nullptr && *fails == "true") {
        throwNew(call.thread, "java/lang/IllegalStateException", u"no stack trace",
                 "java.lang.Throwable.printStackTrace(Throwable.java)");
        return nothing();
    }
    writeStream(stream, true, stackTraceText(call.self));
    return nothing();
}

jvalue throwablePrint(Invocation& call)
{
    printErr(stackTraceText(call.self));
    return nothing();
}

ClassDefinition throwable(const char* name, const char* super)
{
    return ClassDefinition{name, super, {}};
}

}  // namespace

std::vector<ClassDefinition> runtimeClassDefinitions()
{
    return {
        {"java/lang/Object", nullptr, {}},
        {"java/lang/Class", "java/lang/Object", {}, ObjectKind::classMirror},
        {"java/lang/String", "java/lang/Object",
         {{"<init>", "([C)V", false, stringFromChars},
          {"<init>", "()V", false, stringEmpty},
          {"length", "()I", false, stringLength},
          {"toString", "()Ljava/lang/String;", false, stringToString}},
         ObjectKind::string},
        {"java/io/OutputStream", "java/lang/Object", {}},
        {"java/io/FileOutputStream", "java/io/OutputStream",
         {{"<init>", "(Ljava/lang/String;Z)V", false, fileStreamOpen}},
         ObjectKind::fileStream},
        {"java/io/ByteArrayOutputStream", "java/io/OutputStream",
         {{"<init>", "()V", false, byteStreamOpen},
          {"toString", "()Ljava/lang/String;", false, byteStreamToString},
          {"toString", "(Ljava/lang/String;)Ljava/lang/String;", false, byteStreamToStringIn}},
         ObjectKind::byteStream},
        {"java/io/PrintStream", "java/io/OutputStream",
         {{"<init>", "(Ljava/io/OutputStream;)V", false, printStreamOpen},
          {"<init>", "(Ljava/io/OutputStream;ZLjava/lang/String;)V", false, printStreamOpenIn},
          {"println", "(Ljava/lang/String;)V", false, printStreamPrintln}},
         ObjectKind::printStream},
        {"java/lang/System", "java/lang/Object",
         {{"exit", "(I)V", true, systemExitMethod},
          {"setOut", "(Ljava/io/PrintStream;)V", true, systemSetOut},
          {"setErr", "(Ljava/io/PrintStream;)V", true, systemSetErr}}},
        {"java/lang/Runtime", "java/lang/Object",
         {{"getRuntime", "()Ljava/lang/Runtime;", true, runtimeGetRuntime},
          {"removeShutdownHook", "(Ljava/lang/Thread;)Z", false, runtimeRemoveShutdownHook},
          {"exit", "(I)V", false, runtimeExitMethod}}},
        {"java/lang/Thread", "java/lang/Object", {{"currentThread", "()Ljava/lang/Thread;", true, threadCurrentThread}}},
        {"sun/launcher/LauncherHelper", "java/lang/Object",
         {{"checkAndLoadMain", "(ZILjava/lang/String;)Ljava/lang/Class;", true, checkAndLoadMain}}},
        {"sun/launcher/LauncherHelper$FXHelper", "java/lang/Object",
         {{"main", "([Ljava/lang/String;)V", true, fxHelperMain}}},
        {"javafx/application/Application", "java/lang/Object", {}},
        {"java/lang/Throwable", "java/lang/Object",
         {{"<init>", "()V", false, throwableEmpty},
          {"<init>", "(Ljava/lang/String;)V", false, throwableWithMessage},
          {"getMessage", "()Ljava/lang/String;", false, throwableGetMessage},
          {"toString", "()Ljava/lang/String;", false, throwableToString},
          {"printStackTrace", "()V", false, throwablePrint},
          {"printStackTrace", "(Ljava/io/PrintStream;)V", false, throwablePrintTo}},
         ObjectKind::throwable},
        throwable("java/lang/Exception", "java/lang/Throwable"),
        throwable("java/lang/RuntimeException", "java/lang/Exception"),
        throwable("java/lang/IllegalStateException", "java/lang/RuntimeException"),
        throwable("java/lang/IllegalArgumentException", "java/lang/RuntimeException"),
        throwable("java/lang/NullPointerException", "java/lang/RuntimeException"),
        throwable("java/lang/ArrayStoreException", "java/lang/RuntimeException"),
        throwable("java/lang/NegativeArraySizeException", "java/lang/RuntimeException"),
        throwable("java/lang/IndexOutOfBoundsException", "java/lang/RuntimeException"),
        throwable("java/lang/ArrayIndexOutOfBoundsException", "java/lang/IndexOutOfBoundsException"),
        throwable("java/lang/StringIndexOutOfBoundsException", "java/lang/IndexOutOfBoundsException"),
        throwable("java/lang/ReflectiveOperationException", "java/lang/Exception"),
        throwable("java/lang/ClassNotFoundException", "java/lang/ReflectiveOperationException"),
        throwable("java/io/IOException", "java/lang/Exception"),
        throwable("java/io/FileNotFoundException", "java/io/IOException"),
        throwable("java/io/UnsupportedEncodingException", "java/io/IOException"),
        throwable("java/lang/Error", "java/lang/Throwable"),
        throwable("java/lang/OutOfMemoryError", "java/lang/Error"),
        throwable("java/lang/LinkageError", "java/lang/Error"),
        throwable("java/lang/NoClassDefFoundError", "java/lang/LinkageError"),
        throwable("java/lang/IncompatibleClassChangeError", "java/lang/LinkageError"),
        throwable("java/lang/NoSuchMethodError", "java/lang/IncompatibleClassChangeError"),
        throwable("java/lang/NoSuchFieldError", "java/lang/IncompatibleClassChangeError"),
    };
}

}  // namespace zelt::testjvm
