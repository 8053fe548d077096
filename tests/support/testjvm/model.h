#pragma once
// The object model of the test runtime: classes with native method bodies,
// objects of the few kinds the launcher touches, threads with their JNIEnv,
// and the references handed out through JNI. Objects are never freed: the VM
// lives until its process ends and a test makes only a handful of them.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "jvm/session/plain/jni_api.h"

namespace zelt::testjvm {

struct ClassInfo;
struct Object;
struct Thread;
struct Invocation;

using MethodImpl = jvalue (*)(Invocation&);

struct Method {
    ClassInfo* owner = nullptr;
    std::string name;
    std::string signature;
    bool isStatic = false;
    MethodImpl impl = nullptr;
    std::vector<std::string> parameters;  // one type descriptor per parameter
    std::string result;                   // type descriptor of the result
};

enum class ObjectKind { plain, classMirror, string, charArray, objectArray, throwable, fileStream, byteStream, printStream };

struct ClassInfo {
    std::string name;  // slashed, as FindClass takes it
    ClassInfo* super = nullptr;
    bool boot = true;               // false: visible only with a class path
    bool silentLookupFailure = false;  // a failed method lookup leaves no exception
    ObjectKind instanceKind = ObjectKind::plain;
    std::vector<Method> methods;
    Object* mirror = nullptr;
};

struct Object {
    ClassInfo* cls = nullptr;
    ObjectKind kind = ObjectKind::plain;
    std::u16string chars;              // string, char[]
    std::vector<Object*> elements;     // Object[]
    std::string elementType;           // Object[]: descriptor of its elements
    ClassInfo* mirrorOf = nullptr;     // class mirror
    std::u16string message;            // throwable
    bool hasMessage = false;           // throwable
    std::string frame;                 // throwable: "zelt.test.Thrower.main(Thrower.java)" or empty
    HANDLE file = INVALID_HANDLE_VALUE;  // file stream
    std::u16string path;               // file stream
    bool append = false;               // file stream
    std::string bytes;                 // byte stream
    Object* target = nullptr;          // print stream: the stream it writes to
};

// A thread known to the VM. A JNIEnv* is the address of `functions`, so the
// thread is found again from the pointer the caller passes.
struct Thread {
    const JNINativeInterface_* functions = nullptr;
    DWORD id = 0;
    HANDLE handle = nullptr;  // SYNCHRONIZE access, to see it end
    std::string name;
    bool daemon = false;
    bool program = false;   // started by a test program, not attached
    bool detached = false;  // detached or, for a program thread, finished
    Object* pending = nullptr;
    int javaFrames = 0;     // Java methods running on this thread now

    JNIEnv* env() { return reinterpret_cast<JNIEnv*>(&functions); }
};

enum class RefKind { local, global };

struct Ref {
    Object* target = nullptr;
    RefKind kind = RefKind::local;
    DWORD owner = 0;  // thread of a local reference
    bool deleted = false;
    std::string origin;  // for a class: the call that produced it
};

// References. Every reference handed out is registered; a reference that was
// never handed out or has been deleted is a misuse that ends the process.
jobject newLocalRef(Thread& thread, Object* target, std::string origin = {});
jobject newGlobalRef(Object* target);
Ref* checkedRef(jobject ref, const char* function);  // null for null
Object* deref(jobject ref, const char* function);    // null for null
void deleteRef(jobject ref, RefKind kind, const char* function);

// Objects.
Object* allocate(ClassInfo* cls);
Object* newString(std::u16string chars);
Object* newThrowable(ClassInfo* cls, const std::u16string* message, std::string frame = {});
bool isSubclass(const ClassInfo* cls, const ClassInfo* ancestor);
bool conformsTo(const Object* object, std::string_view descriptor);

// Raise a Java exception on the thread; className is slashed and must exist.
void throwNew(Thread& thread, const char* className, std::u16string_view message, std::string frame = {});

// Method lookup along the superclasses; null when there is none.
const Method* findMethod(const ClassInfo* cls, std::string_view name, std::string_view signature, bool isStatic);
bool isKnownMethod(jmethodID id);
bool parseSignature(std::string_view signature, std::vector<std::string>& parameters, std::string& result);

// Texts.
std::u16string widen(std::string_view ascii);
std::string toModifiedUtf8(std::u16string_view units);
std::u16string fromModifiedUtf8(std::string_view bytes);
std::string toUtf8(std::u16string_view units);
std::u16string fromUtf8(std::string_view bytes);
std::string dottedName(std::string_view slashed);

// The call of a native method body.
struct Invocation {
    Thread& thread;
    const Method& method;
    Object* self = nullptr;       // null for a static method
    Ref* classRef = nullptr;      // static call: the class reference used
    std::vector<jvalue> args;

    Object* object(std::size_t index) const { return deref(args[index].l, method.name.c_str()); }
};

}  // namespace zelt::testjvm
