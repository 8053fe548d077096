#pragma once
// Our own declarations of the Java Native Interface: the value and reference
// types, the VM creation structures, the two function tables and the entry
// points of a JVM library. Shared by the launcher and by the test runtime in
// tests/support/testjvm. Plain C so that it also compiles natively (tests of
// the plain core) and in C translation units.
//
// The function tables are binary layouts fixed by the JNI: every slot sits at
// the index the JNI function table gives it, and the asserts at the end of
// this file pin the slots that the launcher and the test runtime use.
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

// Every JNI function and hook is __stdcall on 32-bit Windows. A variadic
// function cannot pop its own arguments, so the compiler keeps the caller-pops
// convention for those (NewObject, Call...Method), as the VM expects.
#if defined(_WIN32) && !defined(_WIN64)
#define JNICALL __stdcall
#else
#define JNICALL
#endif

#ifdef __cplusplus
#define JNI_API_ASSERT(condition, text) static_assert(condition, text)
extern "C" {
#else
#define JNI_API_ASSERT(condition, text) _Static_assert(condition, text)
#endif

typedef int32_t jint;
typedef int64_t jlong;
typedef int8_t jbyte;
typedef uint8_t jboolean;
typedef uint16_t jchar;
typedef int16_t jshort;
typedef float jfloat;
typedef double jdouble;
typedef jint jsize;

// References are opaque pointers. In C++ the reference kinds form the
// hierarchy of their Java types, so a jstring passes where a jobject is
// expected, as in the JNI's own C++ binding.
#ifdef __cplusplus
struct JniOpaqueObject {};
struct JniOpaqueClass : JniOpaqueObject {};
struct JniOpaqueThrowable : JniOpaqueObject {};
struct JniOpaqueString : JniOpaqueObject {};
struct JniOpaqueArray : JniOpaqueObject {};
struct JniOpaqueObjectArray : JniOpaqueArray {};
struct JniOpaqueBooleanArray : JniOpaqueArray {};
struct JniOpaqueByteArray : JniOpaqueArray {};
struct JniOpaqueCharArray : JniOpaqueArray {};
struct JniOpaqueShortArray : JniOpaqueArray {};
struct JniOpaqueIntArray : JniOpaqueArray {};
struct JniOpaqueLongArray : JniOpaqueArray {};
struct JniOpaqueFloatArray : JniOpaqueArray {};
struct JniOpaqueDoubleArray : JniOpaqueArray {};
typedef JniOpaqueObject* jobject;
typedef JniOpaqueClass* jclass;
typedef JniOpaqueThrowable* jthrowable;
typedef JniOpaqueString* jstring;
typedef JniOpaqueArray* jarray;
typedef JniOpaqueObjectArray* jobjectArray;
typedef JniOpaqueBooleanArray* jbooleanArray;
typedef JniOpaqueByteArray* jbyteArray;
typedef JniOpaqueCharArray* jcharArray;
typedef JniOpaqueShortArray* jshortArray;
typedef JniOpaqueIntArray* jintArray;
typedef JniOpaqueLongArray* jlongArray;
typedef JniOpaqueFloatArray* jfloatArray;
typedef JniOpaqueDoubleArray* jdoubleArray;
#else
typedef struct JniOpaqueObject* jobject;
typedef jobject jclass;
typedef jobject jthrowable;
typedef jobject jstring;
typedef jobject jarray;
typedef jarray jobjectArray;
typedef jarray jbooleanArray;
typedef jarray jbyteArray;
typedef jarray jcharArray;
typedef jarray jshortArray;
typedef jarray jintArray;
typedef jarray jlongArray;
typedef jarray jfloatArray;
typedef jarray jdoubleArray;
#endif
typedef jobject jweak;

typedef struct JniOpaqueMethodID* jmethodID;
typedef struct JniOpaqueFieldID* jfieldID;

typedef union jvalue {
    jboolean z;
    jbyte b;
    jchar c;
    jshort s;
    jint i;
    jlong j;
    jfloat f;
    jdouble d;
    jobject l;
} jvalue;

typedef enum jobjectRefType {
    JNIInvalidRefType = 0,
    JNILocalRefType = 1,
    JNIGlobalRefType = 2,
    JNIWeakGlobalRefType = 3
} jobjectRefType;

typedef struct JNINativeMethod {
    char* name;
    char* signature;
    void* fnPtr;
} JNINativeMethod;

#define JNI_FALSE 0
#define JNI_TRUE 1

#define JNI_OK 0
#define JNI_ERR (-1)
#define JNI_EDETACHED (-2)
#define JNI_EVERSION (-3)
#define JNI_ENOMEM (-4)
#define JNI_EEXIST (-5)
#define JNI_EINVAL (-6)

// Modes of the Release...ArrayElements functions.
#define JNI_COMMIT 1
#define JNI_ABORT 2

#define JNI_VERSION_1_1 0x00010001
#define JNI_VERSION_1_2 0x00010002
#define JNI_VERSION_1_4 0x00010004
#define JNI_VERSION_1_6 0x00010006
#define JNI_VERSION_1_8 0x00010008
#define JNI_VERSION_9 0x00090000
#define JNI_VERSION_10 0x000a0000
#define JNI_VERSION_19 0x00130000
#define JNI_VERSION_20 0x00140000
#define JNI_VERSION_21 0x00150000

struct JNINativeInterface_;
struct JNIInvokeInterface_;
typedef const struct JNINativeInterface_* JNIEnv;
typedef const struct JNIInvokeInterface_* JavaVM;

typedef struct JavaVMOption {
    char* optionString;
    void* extraInfo;
} JavaVMOption;

typedef struct JavaVMInitArgs {
    jint version;
    jint nOptions;
    JavaVMOption* options;
    jboolean ignoreUnrecognized;
} JavaVMInitArgs;

typedef struct JavaVMAttachArgs {
    jint version;
    char* name;
    jobject group;
} JavaVMAttachArgs;

// Hooks handed to the VM as the extraInfo of the options "exit", "abort" and
// "vfprintf".
typedef void(JNICALL* JniExitHook)(jint code);
typedef void(JNICALL* JniAbortHook)(void);
typedef jint(JNICALL* JniVfprintfHook)(FILE* stream, const char* format, va_list args);

// The JDK 1.1 initialisation arguments. Runtimes still fill javaStackSize
// from JNI_GetDefaultJavaVMInitArgs when version is JNI_VERSION_1_1.
typedef struct JDK1_1InitArgs {
    jint version;
    char** properties;
    jint checkSource;
    jint nativeStackSize;
    jint javaStackSize;
    jint minHeapSize;
    jint maxHeapSize;
    jint verifyMode;
    char* classpath;
    JniVfprintfHook vfprintf;
    JniExitHook exit;
    JniAbortHook abort;
    jint enableClassGC;
    jint enableVerboseGC;
    jint disableAsyncGC;
    jint verbose;
    jboolean debugging;
    jint debugPort;
} JDK1_1InitArgs;

// Entry points exported by a JVM library.
typedef jint(JNICALL* JniCreateJavaVmProc)(JavaVM** vm, void** env, void* args);
typedef jint(JNICALL* JniGetDefaultJavaVmInitArgsProc)(void* args);
typedef jclass(JNICALL* JvmFindClassFromBootLoaderProc)(JNIEnv* env, const char* name);

// Shorthands for the families of call and field slots below.
#define JNI_CALL_SLOTS(Type, result)                                                          \
    result(JNICALL* Call##Type##Method)(JNIEnv*, jobject, jmethodID, ...);                    \
    result(JNICALL* Call##Type##MethodV)(JNIEnv*, jobject, jmethodID, va_list);               \
    result(JNICALL* Call##Type##MethodA)(JNIEnv*, jobject, jmethodID, const jvalue*);
#define JNI_NONVIRTUAL_CALL_SLOTS(Type, result)                                               \
    result(JNICALL* CallNonvirtual##Type##Method)(JNIEnv*, jobject, jclass, jmethodID, ...);  \
    result(JNICALL* CallNonvirtual##Type##MethodV)(JNIEnv*, jobject, jclass, jmethodID,       \
                                                   va_list);                                  \
    result(JNICALL* CallNonvirtual##Type##MethodA)(JNIEnv*, jobject, jclass, jmethodID,       \
                                                   const jvalue*);
#define JNI_STATIC_CALL_SLOTS(Type, result)                                                   \
    result(JNICALL* CallStatic##Type##Method)(JNIEnv*, jclass, jmethodID, ...);               \
    result(JNICALL* CallStatic##Type##MethodV)(JNIEnv*, jclass, jmethodID, va_list);          \
    result(JNICALL* CallStatic##Type##MethodA)(JNIEnv*, jclass, jmethodID, const jvalue*);
#define JNI_ALL_TYPES(slots)                                                                  \
    slots(Boolean, jboolean) slots(Byte, jbyte) slots(Char, jchar) slots(Short, jshort)       \
        slots(Int, jint) slots(Long, jlong) slots(Float, jfloat) slots(Double, jdouble)
#define JNI_GET_FIELD_SLOT(Type, value) value(JNICALL* Get##Type##Field)(JNIEnv*, jobject, jfieldID);
#define JNI_SET_FIELD_SLOT(Type, value) void(JNICALL* Set##Type##Field)(JNIEnv*, jobject, jfieldID, value);
#define JNI_GET_STATIC_FIELD_SLOT(Type, value) \
    value(JNICALL* GetStatic##Type##Field)(JNIEnv*, jclass, jfieldID);
#define JNI_SET_STATIC_FIELD_SLOT(Type, value) \
    void(JNICALL* SetStatic##Type##Field)(JNIEnv*, jclass, jfieldID, value);
#define JNI_NEW_ARRAY_SLOT(Type, value) value##Array(JNICALL* New##Type##Array)(JNIEnv*, jsize);
#define JNI_GET_ELEMENTS_SLOT(Type, value) \
    value*(JNICALL* Get##Type##ArrayElements)(JNIEnv*, value##Array, jboolean*);
#define JNI_RELEASE_ELEMENTS_SLOT(Type, value) \
    void(JNICALL* Release##Type##ArrayElements)(JNIEnv*, value##Array, value*, jint);
#define JNI_GET_REGION_SLOT(Type, value) \
    void(JNICALL* Get##Type##ArrayRegion)(JNIEnv*, value##Array, jsize, jsize, value*);
#define JNI_SET_REGION_SLOT(Type, value) \
    void(JNICALL* Set##Type##ArrayRegion)(JNIEnv*, value##Array, jsize, jsize, const value*);

// The JNIEnv function table. Comments give the index of the first slot of
// each group.
struct JNINativeInterface_ {
    void* reserved0;  // 0
    void* reserved1;
    void* reserved2;
    void* reserved3;
    jint(JNICALL* GetVersion)(JNIEnv*);  // 4
    jclass(JNICALL* DefineClass)(JNIEnv*, const char*, jobject, const jbyte*, jsize);
    jclass(JNICALL* FindClass)(JNIEnv*, const char*);  // 6
    jmethodID(JNICALL* FromReflectedMethod)(JNIEnv*, jobject);
    jfieldID(JNICALL* FromReflectedField)(JNIEnv*, jobject);
    jobject(JNICALL* ToReflectedMethod)(JNIEnv*, jclass, jmethodID, jboolean);
    jclass(JNICALL* GetSuperclass)(JNIEnv*, jclass);  // 10
    jboolean(JNICALL* IsAssignableFrom)(JNIEnv*, jclass, jclass);
    jobject(JNICALL* ToReflectedField)(JNIEnv*, jclass, jfieldID, jboolean);
    jint(JNICALL* Throw)(JNIEnv*, jthrowable);  // 13
    jint(JNICALL* ThrowNew)(JNIEnv*, jclass, const char*);
    jthrowable(JNICALL* ExceptionOccurred)(JNIEnv*);  // 15
    void(JNICALL* ExceptionDescribe)(JNIEnv*);
    void(JNICALL* ExceptionClear)(JNIEnv*);
    void(JNICALL* FatalError)(JNIEnv*, const char*);
    jint(JNICALL* PushLocalFrame)(JNIEnv*, jint);  // 19
    jobject(JNICALL* PopLocalFrame)(JNIEnv*, jobject);
    jobject(JNICALL* NewGlobalRef)(JNIEnv*, jobject);  // 21
    void(JNICALL* DeleteGlobalRef)(JNIEnv*, jobject);
    void(JNICALL* DeleteLocalRef)(JNIEnv*, jobject);
    jboolean(JNICALL* IsSameObject)(JNIEnv*, jobject, jobject);
    jobject(JNICALL* NewLocalRef)(JNIEnv*, jobject);
    jint(JNICALL* EnsureLocalCapacity)(JNIEnv*, jint);
    jobject(JNICALL* AllocObject)(JNIEnv*, jclass);  // 27
    jobject(JNICALL* NewObject)(JNIEnv*, jclass, jmethodID, ...);
    jobject(JNICALL* NewObjectV)(JNIEnv*, jclass, jmethodID, va_list);
    jobject(JNICALL* NewObjectA)(JNIEnv*, jclass, jmethodID, const jvalue*);
    jclass(JNICALL* GetObjectClass)(JNIEnv*, jobject);  // 31
    jboolean(JNICALL* IsInstanceOf)(JNIEnv*, jobject, jclass);
    jmethodID(JNICALL* GetMethodID)(JNIEnv*, jclass, const char*, const char*);  // 33

    JNI_CALL_SLOTS(Object, jobject)  // 34
    JNI_ALL_TYPES(JNI_CALL_SLOTS)    // 37
    JNI_CALL_SLOTS(Void, void)       // 61

    JNI_NONVIRTUAL_CALL_SLOTS(Object, jobject)  // 64
    JNI_ALL_TYPES(JNI_NONVIRTUAL_CALL_SLOTS)    // 67
    JNI_NONVIRTUAL_CALL_SLOTS(Void, void)       // 91

    jfieldID(JNICALL* GetFieldID)(JNIEnv*, jclass, const char*, const char*);  // 94
    jobject(JNICALL* GetObjectField)(JNIEnv*, jobject, jfieldID);             // 95
    JNI_ALL_TYPES(JNI_GET_FIELD_SLOT)
    void(JNICALL* SetObjectField)(JNIEnv*, jobject, jfieldID, jobject);  // 104
    JNI_ALL_TYPES(JNI_SET_FIELD_SLOT)

    jmethodID(JNICALL* GetStaticMethodID)(JNIEnv*, jclass, const char*, const char*);  // 113
    JNI_STATIC_CALL_SLOTS(Object, jobject)  // 114
    JNI_ALL_TYPES(JNI_STATIC_CALL_SLOTS)    // 117
    JNI_STATIC_CALL_SLOTS(Void, void)       // 141

    jfieldID(JNICALL* GetStaticFieldID)(JNIEnv*, jclass, const char*, const char*);  // 144
    jobject(JNICALL* GetStaticObjectField)(JNIEnv*, jclass, jfieldID);              // 145
    JNI_ALL_TYPES(JNI_GET_STATIC_FIELD_SLOT)
    void(JNICALL* SetStaticObjectField)(JNIEnv*, jclass, jfieldID, jobject);  // 154
    JNI_ALL_TYPES(JNI_SET_STATIC_FIELD_SLOT)

    jstring(JNICALL* NewString)(JNIEnv*, const jchar*, jsize);  // 163
    jsize(JNICALL* GetStringLength)(JNIEnv*, jstring);
    const jchar*(JNICALL* GetStringChars)(JNIEnv*, jstring, jboolean*);
    void(JNICALL* ReleaseStringChars)(JNIEnv*, jstring, const jchar*);
    jstring(JNICALL* NewStringUTF)(JNIEnv*, const char*);  // 167
    jsize(JNICALL* GetStringUTFLength)(JNIEnv*, jstring);
    const char*(JNICALL* GetStringUTFChars)(JNIEnv*, jstring, jboolean*);
    void(JNICALL* ReleaseStringUTFChars)(JNIEnv*, jstring, const char*);

    jsize(JNICALL* GetArrayLength)(JNIEnv*, jarray);  // 171
    jobjectArray(JNICALL* NewObjectArray)(JNIEnv*, jsize, jclass, jobject);
    jobject(JNICALL* GetObjectArrayElement)(JNIEnv*, jobjectArray, jsize);
    void(JNICALL* SetObjectArrayElement)(JNIEnv*, jobjectArray, jsize, jobject);
    JNI_ALL_TYPES(JNI_NEW_ARRAY_SLOT)         // 175
    JNI_ALL_TYPES(JNI_GET_ELEMENTS_SLOT)      // 183
    JNI_ALL_TYPES(JNI_RELEASE_ELEMENTS_SLOT)  // 191
    JNI_ALL_TYPES(JNI_GET_REGION_SLOT)        // 199
    JNI_ALL_TYPES(JNI_SET_REGION_SLOT)        // 207

    jint(JNICALL* RegisterNatives)(JNIEnv*, jclass, const JNINativeMethod*, jint);  // 215
    jint(JNICALL* UnregisterNatives)(JNIEnv*, jclass);
    jint(JNICALL* MonitorEnter)(JNIEnv*, jobject);  // 217
    jint(JNICALL* MonitorExit)(JNIEnv*, jobject);
    jint(JNICALL* GetJavaVM)(JNIEnv*, JavaVM**);  // 219
    void(JNICALL* GetStringRegion)(JNIEnv*, jstring, jsize, jsize, jchar*);  // 220
    void(JNICALL* GetStringUTFRegion)(JNIEnv*, jstring, jsize, jsize, char*);
    void*(JNICALL* GetPrimitiveArrayCritical)(JNIEnv*, jarray, jboolean*);  // 222
    void(JNICALL* ReleasePrimitiveArrayCritical)(JNIEnv*, jarray, void*, jint);
    const jchar*(JNICALL* GetStringCritical)(JNIEnv*, jstring, jboolean*);
    void(JNICALL* ReleaseStringCritical)(JNIEnv*, jstring, const jchar*);
    jweak(JNICALL* NewWeakGlobalRef)(JNIEnv*, jobject);  // 226
    void(JNICALL* DeleteWeakGlobalRef)(JNIEnv*, jweak);
    jboolean(JNICALL* ExceptionCheck)(JNIEnv*);  // 228
    jobject(JNICALL* NewDirectByteBuffer)(JNIEnv*, void*, jlong);  // 229
    void*(JNICALL* GetDirectBufferAddress)(JNIEnv*, jobject);
    jlong(JNICALL* GetDirectBufferCapacity)(JNIEnv*, jobject);
    jobjectRefType(JNICALL* GetObjectRefType)(JNIEnv*, jobject);  // 232
    jobject(JNICALL* GetModule)(JNIEnv*, jclass);                 // 233
    jboolean(JNICALL* IsVirtualThread)(JNIEnv*, jobject);         // 234
};

#undef JNI_CALL_SLOTS
#undef JNI_NONVIRTUAL_CALL_SLOTS
#undef JNI_STATIC_CALL_SLOTS
#undef JNI_ALL_TYPES
#undef JNI_GET_FIELD_SLOT
#undef JNI_SET_FIELD_SLOT
#undef JNI_GET_STATIC_FIELD_SLOT
#undef JNI_SET_STATIC_FIELD_SLOT
#undef JNI_NEW_ARRAY_SLOT
#undef JNI_GET_ELEMENTS_SLOT
#undef JNI_RELEASE_ELEMENTS_SLOT
#undef JNI_GET_REGION_SLOT
#undef JNI_SET_REGION_SLOT

// The invocation interface of a created VM.
struct JNIInvokeInterface_ {
    void* reserved0;  // 0
    void* reserved1;
    void* reserved2;
    jint(JNICALL* DestroyJavaVM)(JavaVM*);                              // 3
    jint(JNICALL* AttachCurrentThread)(JavaVM*, void**, void*);         // 4
    jint(JNICALL* DetachCurrentThread)(JavaVM*);                        // 5
    jint(JNICALL* GetEnv)(JavaVM*, void**, jint);                       // 6
    jint(JNICALL* AttachCurrentThreadAsDaemon)(JavaVM*, void**, void*);  // 7
};

#define JNI_NATIVE_INTERFACE_SLOTS 235
#define JNI_INVOKE_INTERFACE_SLOTS 8

#define JNI_SLOT_AT(table, slot, index) \
    JNI_API_ASSERT(offsetof(struct table, slot) == (index) * sizeof(void*), #slot " must be slot " #index)

JNI_API_ASSERT(sizeof(struct JNINativeInterface_) == JNI_NATIVE_INTERFACE_SLOTS * sizeof(void*),
               "the JNIEnv table has 235 slots");
JNI_SLOT_AT(JNINativeInterface_, GetVersion, 4);
JNI_SLOT_AT(JNINativeInterface_, FindClass, 6);
JNI_SLOT_AT(JNINativeInterface_, Throw, 13);
JNI_SLOT_AT(JNINativeInterface_, ThrowNew, 14);
JNI_SLOT_AT(JNINativeInterface_, ExceptionOccurred, 15);
JNI_SLOT_AT(JNINativeInterface_, ExceptionDescribe, 16);
JNI_SLOT_AT(JNINativeInterface_, ExceptionClear, 17);
JNI_SLOT_AT(JNINativeInterface_, NewGlobalRef, 21);
JNI_SLOT_AT(JNINativeInterface_, DeleteGlobalRef, 22);
JNI_SLOT_AT(JNINativeInterface_, DeleteLocalRef, 23);
JNI_SLOT_AT(JNINativeInterface_, IsAssignableFrom, 11);
JNI_SLOT_AT(JNINativeInterface_, NewObject, 28);
JNI_SLOT_AT(JNINativeInterface_, GetObjectClass, 31);
JNI_SLOT_AT(JNINativeInterface_, GetMethodID, 33);
JNI_SLOT_AT(JNINativeInterface_, CallObjectMethod, 34);
JNI_SLOT_AT(JNINativeInterface_, CallIntMethod, 49);
JNI_SLOT_AT(JNINativeInterface_, CallVoidMethod, 61);
JNI_SLOT_AT(JNINativeInterface_, GetFieldID, 94);
JNI_SLOT_AT(JNINativeInterface_, GetStaticMethodID, 113);
JNI_SLOT_AT(JNINativeInterface_, CallStaticObjectMethod, 114);
JNI_SLOT_AT(JNINativeInterface_, CallStaticIntMethod, 129);
JNI_SLOT_AT(JNINativeInterface_, CallStaticVoidMethod, 141);
JNI_SLOT_AT(JNINativeInterface_, CallStaticVoidMethodA, 143);
JNI_SLOT_AT(JNINativeInterface_, GetStaticFieldID, 144);
JNI_SLOT_AT(JNINativeInterface_, GetStaticBooleanField, 146);
JNI_SLOT_AT(JNINativeInterface_, NewString, 163);
JNI_SLOT_AT(JNINativeInterface_, GetStringLength, 164);
JNI_SLOT_AT(JNINativeInterface_, GetStringChars, 165);
JNI_SLOT_AT(JNINativeInterface_, ReleaseStringChars, 166);
JNI_SLOT_AT(JNINativeInterface_, NewStringUTF, 167);
JNI_SLOT_AT(JNINativeInterface_, GetStringUTFChars, 169);
JNI_SLOT_AT(JNINativeInterface_, ReleaseStringUTFChars, 170);
JNI_SLOT_AT(JNINativeInterface_, GetArrayLength, 171);
JNI_SLOT_AT(JNINativeInterface_, NewObjectArray, 172);
JNI_SLOT_AT(JNINativeInterface_, GetObjectArrayElement, 173);
JNI_SLOT_AT(JNINativeInterface_, SetObjectArrayElement, 174);
JNI_SLOT_AT(JNINativeInterface_, NewBooleanArray, 175);
JNI_SLOT_AT(JNINativeInterface_, NewCharArray, 177);
JNI_SLOT_AT(JNINativeInterface_, GetBooleanArrayElements, 183);
JNI_SLOT_AT(JNINativeInterface_, ReleaseBooleanArrayElements, 191);
JNI_SLOT_AT(JNINativeInterface_, GetCharArrayRegion, 201);
JNI_SLOT_AT(JNINativeInterface_, SetCharArrayRegion, 209);
JNI_SLOT_AT(JNINativeInterface_, RegisterNatives, 215);
JNI_SLOT_AT(JNINativeInterface_, GetJavaVM, 219);
JNI_SLOT_AT(JNINativeInterface_, GetStringRegion, 220);
JNI_SLOT_AT(JNINativeInterface_, ExceptionCheck, 228);
JNI_SLOT_AT(JNINativeInterface_, GetModule, 233);

JNI_API_ASSERT(sizeof(struct JNIInvokeInterface_) == JNI_INVOKE_INTERFACE_SLOTS * sizeof(void*),
               "the JavaVM table has 8 slots");
JNI_SLOT_AT(JNIInvokeInterface_, DestroyJavaVM, 3);
JNI_SLOT_AT(JNIInvokeInterface_, AttachCurrentThread, 4);
JNI_SLOT_AT(JNIInvokeInterface_, DetachCurrentThread, 5);
JNI_SLOT_AT(JNIInvokeInterface_, GetEnv, 6);
JNI_SLOT_AT(JNIInvokeInterface_, AttachCurrentThreadAsDaemon, 7);

#if defined(_WIN32) && !defined(_WIN64)
JNI_API_ASSERT(sizeof(JDK1_1InitArgs) == 72, "the JDK 1.1 arguments are 72 bytes on 32-bit Windows");
JNI_API_ASSERT(offsetof(JDK1_1InitArgs, javaStackSize) == 16, "javaStackSize follows nativeStackSize");
#endif

#undef JNI_SLOT_AT

#ifdef __cplusplus
}
#endif
