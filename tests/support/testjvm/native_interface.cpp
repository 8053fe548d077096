// The JNIEnv table of the test runtime: classes, exceptions and references
// here, calls and data in native_calls.cpp and native_data.cpp; every other
// slot traps.
#include <windows.h>

#include "classes.h"
#include "launcher_helper.h"
#include "native_support.h"
#include "report_writer.h"
#include "traps.h"
#include "vm.h"

namespace zelt::testjvm {

Thread& enter(JNIEnv* env, const char* function, std::string_view detail)
{
    Thread& thread = threadOf(env, function);
    trace(function, detail);
    return thread;
}

ClassInfo* classArgument(jclass cls, const char* function)
{
    Object* mirror = deref(cls, function);
    if (mirror == nullptr || mirror->kind != ObjectKind::classMirror)
        misuse(std::string(function) + ": not a class reference");
    return mirror->mirrorOf;
}

Object* objectArgument(jobject ref, ObjectKind kind, const char* function)
{
    Object* object = deref(ref, function);
    if (object == nullptr) misuse(std::string(function) + ": null reference");
    if (object->kind != kind) misuse(std::string(function) + ": reference to an object of the wrong kind");
    return object;
}

const Method& methodArgument(jmethodID id, const char* function)
{
    if (!isKnownMethod(id)) misuse(std::string(function) + ": not a method ID of this VM");
    return *reinterpret_cast<const Method*>(id);
}

namespace {

jint JNICALL GetVersion(JNIEnv* env)
{
    enter(env, "GetVersion");
    return JNI_VERSION_1_8;
}

jclass JNICALL FindClass(JNIEnv* env, const char* name)
{
    Thread& thread = enter(env, "FindClass", name != nullptr ? name : "");
    if (name == nullptr) misuse("FindClass: null name");
    // Only the slashed form names a class; a dotted name finds nothing.
    ClassInfo* cls = lookupClass(name, vm().classPathSet);
    if (cls == nullptr) {
        reportBytes("findClass.missing", name);
        throwNew(thread, "java/lang/NoClassDefFoundError", fromModifiedUtf8(name));
        return nullptr;
    }
    return reinterpret_cast<jclass>(newLocalRef(thread, cls->mirror, "FindClass"));
}

jint JNICALL Throw(JNIEnv* env, jthrowable throwable)
{
    Thread& thread = enter(env, "Throw");
    thread.pending = objectArgument(throwable, ObjectKind::throwable, "Throw");
    return JNI_OK;
}

jint JNICALL ThrowNew(JNIEnv* env, jclass cls, const char* message)
{
    Thread& thread = enter(env, "ThrowNew", message != nullptr ? message : "");
    ClassInfo* type = classArgument(cls, "ThrowNew");
    if (!isSubclass(type, runtimeClass("java/lang/Throwable"))) misuse("ThrowNew: not a Throwable class");
    std::u16string text = message != nullptr ? fromModifiedUtf8(message) : std::u16string();
    thread.pending = newThrowable(type, message != nullptr ? &text : nullptr);
    return JNI_OK;
}

jthrowable JNICALL ExceptionOccurred(JNIEnv* env)
{
    Thread& thread = enter(env, "ExceptionOccurred");
    return reinterpret_cast<jthrowable>(newLocalRef(thread, thread.pending));
}

// As a real VM does: the thread name goes to the native error stream, the
// stack trace to System.err, which the launcher may have redirected.
void JNICALL ExceptionDescribe(JNIEnv* env)
{
    Thread& thread = enter(env, "ExceptionDescribe");
    Object* pending = thread.pending;
    if (pending == nullptr) return;
    thread.pending = nullptr;
    report("exception.described", dottedName(pending->cls->name));
    if (pending->hasMessage) reportUnits("exception.described.message", pending->message);
    writeStandardError("Exception in thread \"" + thread.name + "\" ");
    printErr(stackTraceText(pending));
}

void JNICALL ExceptionClear(JNIEnv* env)
{
    Thread& thread = enter(env, "ExceptionClear");
    if (thread.pending != nullptr) report("exception.cleared", dottedName(thread.pending->cls->name));
    thread.pending = nullptr;
}

jboolean JNICALL ExceptionCheck(JNIEnv* env)
{
    Thread& thread = enter(env, "ExceptionCheck");
    return thread.pending != nullptr ? JNI_TRUE : JNI_FALSE;
}

jobject JNICALL NewGlobalRef(JNIEnv* env, jobject ref)
{
    enter(env, "NewGlobalRef");
    Ref* source = checkedRef(ref, "NewGlobalRef");
    if (source == nullptr) return nullptr;
    jobject global = newGlobalRef(source->target);
    reinterpret_cast<Ref*>(global)->origin = source->origin;
    return global;
}

void JNICALL DeleteGlobalRef(JNIEnv* env, jobject ref)
{
    enter(env, "DeleteGlobalRef");
    deleteRef(ref, RefKind::global, "DeleteGlobalRef");
}

void JNICALL DeleteLocalRef(JNIEnv* env, jobject ref)
{
    enter(env, "DeleteLocalRef");
    deleteRef(ref, RefKind::local, "DeleteLocalRef");
}

jboolean JNICALL IsSameObject(JNIEnv* env, jobject first, jobject second)
{
    enter(env, "IsSameObject");
    return deref(first, "IsSameObject") == deref(second, "IsSameObject") ? JNI_TRUE : JNI_FALSE;
}

jobject JNICALL NewLocalRef(JNIEnv* env, jobject ref)
{
    Thread& thread = enter(env, "NewLocalRef");
    Ref* source = checkedRef(ref, "NewLocalRef");
    return source == nullptr ? nullptr : newLocalRef(thread, source->target, source->origin);
}

jint JNICALL EnsureLocalCapacity(JNIEnv* env, jint)
{
    enter(env, "EnsureLocalCapacity");
    return JNI_OK;
}

jclass JNICALL GetObjectClass(JNIEnv* env, jobject ref)
{
    Thread& thread = enter(env, "GetObjectClass");
    Object* object = deref(ref, "GetObjectClass");
    if (object == nullptr) misuse("GetObjectClass: null reference");
    return reinterpret_cast<jclass>(newLocalRef(thread, object->cls->mirror, "GetObjectClass"));
}

jboolean JNICALL IsInstanceOf(JNIEnv* env, jobject ref, jclass cls)
{
    enter(env, "IsInstanceOf");
    Object* object = deref(ref, "IsInstanceOf");
    ClassInfo* type = classArgument(cls, "IsInstanceOf");
    return object == nullptr || isSubclass(object->cls, type) ? JNI_TRUE : JNI_FALSE;
}

jboolean JNICALL IsAssignableFrom(JNIEnv* env, jclass from, jclass to)
{
    enter(env, "IsAssignableFrom");
    return isSubclass(classArgument(from, "IsAssignableFrom"), classArgument(to, "IsAssignableFrom")) ? JNI_TRUE
                                                                                                      : JNI_FALSE;
}

// The support class's two static fields that tell which form of main it
// chose (Java 22 and later); no other field exists.
struct StaticField {
    const char* name;
    bool MainChoice::*value;
};
const StaticField isStaticMainField{"isStaticMain", &MainChoice::isStaticMain};
const StaticField noArgMainField{"noArgMain", &MainChoice::noArgMain};

jfieldID JNICALL GetStaticFieldID(JNIEnv* env, jclass cls, const char* name, const char* signature)
{
    Thread& thread = enter(env, "GetStaticFieldID", name != nullptr ? name : "");
    ClassInfo* type = classArgument(cls, "GetStaticFieldID");
    if (name == nullptr || signature == nullptr) misuse("GetStaticFieldID: null name or signature");
    if (type->name == "sun/launcher/LauncherHelper" && runtimeGeneration() >= 22 && std::string_view(signature) == "Z") {
        for (const StaticField* field : {&isStaticMainField, &noArgMainField}) {
            if (field->name == std::string_view(name)) return reinterpret_cast<jfieldID>(const_cast<StaticField*>(field));
        }
    }
    throwNew(thread, "java/lang/NoSuchFieldError", fromModifiedUtf8(name));
    return nullptr;
}

jboolean JNICALL GetStaticBooleanField(JNIEnv* env, jclass cls, jfieldID id)
{
    enter(env, "GetStaticBooleanField");
    classArgument(cls, "GetStaticBooleanField");
    const auto* field = reinterpret_cast<const StaticField*>(id);
    if (field != &isStaticMainField && field != &noArgMainField) misuse("GetStaticBooleanField: not a field ID of this VM");
    return mainChoice().*(field->value) ? JNI_TRUE : JNI_FALSE;
}

jint JNICALL GetJavaVM(JNIEnv* env, JavaVM** javaVm)
{
    enter(env, "GetJavaVM");
    if (javaVm == nullptr) misuse("GetJavaVM: no place for the JavaVM");
    *javaVm = &vm().javaVm;
    return JNI_OK;
}

JNINativeInterface_ buildNativeInterface()
{
    JNINativeInterface_ table;
    fillWithTraps(table);
    table.GetVersion = GetVersion;
    table.FindClass = FindClass;
    table.Throw = Throw;
    table.ThrowNew = ThrowNew;
    table.ExceptionOccurred = ExceptionOccurred;
    table.ExceptionDescribe = ExceptionDescribe;
    table.ExceptionClear = ExceptionClear;
    table.ExceptionCheck = ExceptionCheck;
    table.NewGlobalRef = NewGlobalRef;
    table.DeleteGlobalRef = DeleteGlobalRef;
    table.DeleteLocalRef = DeleteLocalRef;
    table.IsSameObject = IsSameObject;
    table.NewLocalRef = NewLocalRef;
    table.EnsureLocalCapacity = EnsureLocalCapacity;
    table.GetObjectClass = GetObjectClass;
    table.IsInstanceOf = IsInstanceOf;
    table.IsAssignableFrom = IsAssignableFrom;
    table.GetStaticFieldID = GetStaticFieldID;
    table.GetStaticBooleanField = GetStaticBooleanField;
    table.GetJavaVM = GetJavaVM;
    installCalls(table);
    installStringsAndArrays(table);
    return table;
}

}  // namespace

const JNINativeInterface_* nativeInterface()
{
    static const JNINativeInterface_ table = buildNativeInterface();
    return &table;
}

}  // namespace zelt::testjvm
