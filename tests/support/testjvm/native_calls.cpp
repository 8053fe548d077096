// Method lookup and calls: GetMethodID, GetStaticMethodID, NewObject and
// the Call...Method families for results of type Object, boolean, int and
// void, each in its variadic, va_list and jvalue-array form.
#include <cstdarg>
#include <type_traits>

#include "native_support.h"
#include "traps.h"
#include "vm.h"

namespace zelt::testjvm {
namespace {

jmethodID lookup(JNIEnv* env, jclass cls, const char* name, const char* signature, bool isStatic,
                 const char* function)
{
    std::string wanted = std::string(name != nullptr ? name : "") + " " + (signature != nullptr ? signature : "");
    Thread& thread = enter(env, function, wanted);
    ClassInfo* type = classArgument(cls, function);
    if (name == nullptr || signature == nullptr) misuse(std::string(function) + ": null name or signature");
    const Method* method = findMethod(type, name, signature, isStatic);
    if (method == nullptr) {
        if (!type->silentLookupFailure) throwNew(thread, "java/lang/NoSuchMethodError", fromModifiedUtf8(name));
        return nullptr;
    }
    return reinterpret_cast<jmethodID>(const_cast<Method*>(method));
}

jmethodID JNICALL GetMethodID(JNIEnv* env, jclass cls, const char* name, const char* signature)
{
    return lookup(env, cls, name, signature, false, "GetMethodID");
}

jmethodID JNICALL GetStaticMethodID(JNIEnv* env, jclass cls, const char* name, const char* signature)
{
    return lookup(env, cls, name, signature, true, "GetStaticMethodID");
}

// The arguments of a call, read as the method's signature says. Variadic
// arguments arrive promoted: small integers as int, float as double.
std::vector<jvalue> collect(const Method& method, va_list* list, const jvalue* array)
{
    std::vector<jvalue> values;
    for (std::size_t i = 0; i < method.parameters.size(); ++i) {
        if (array != nullptr) {
            values.push_back(array[i]);
            continue;
        }
        jvalue value{};
        switch (method.parameters[i][0]) {
        case 'Z': value.z = static_cast<jboolean>(va_arg(*list, int)); break;
        case 'B': value.b = static_cast<jbyte>(va_arg(*list, int)); break;
        case 'C': value.c = static_cast<jchar>(va_arg(*list, int)); break;
        case 'S': value.s = static_cast<jshort>(va_arg(*list, int)); break;
        case 'I': value.i = va_arg(*list, jint); break;
        case 'J': value.j = va_arg(*list, jlong); break;
        case 'F': value.f = static_cast<jfloat>(va_arg(*list, double)); break;
        case 'D': value.d = va_arg(*list, double); break;
        default: value.l = va_arg(*list, jobject); break;
        }
        values.push_back(value);
    }
    return values;
}

jvalue invoke(Thread& thread, const Method& method, Object* self, Ref* classRef, std::vector<jvalue> args,
              const char* function)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& type = method.parameters[i];
        if (type[0] != 'L' && type[0] != '[') continue;
        if (!conformsTo(deref(args[i].l, function), type)) {
            misuse(std::string(function) + ": argument " + std::to_string(i + 1) + " of " + method.owner->name + "." +
                   method.name + method.signature + " is not a " + type);
        }
    }
    Invocation call{thread, method, self, classRef, std::move(args)};
    // Counted so that a detach from inside Java code (a hook called by the VM)
    // is caught.
    ++thread.javaFrames;
    const jvalue result = method.impl(call);
    --thread.javaFrames;
    return result;
}

template <typename R>
bool resultMatches(const std::string& result)
{
    if constexpr (std::is_void_v<R>) return result == "V";
    else if constexpr (std::is_same_v<R, jobject>) return result[0] == 'L' || result[0] == '[';
    else if constexpr (std::is_same_v<R, jboolean>) return result == "Z";
    else return result == "I";
}

template <typename R>
R valueAs(const jvalue& value)
{
    if constexpr (std::is_void_v<R>) return;
    else if constexpr (std::is_same_v<R, jobject>) return value.l;
    else if constexpr (std::is_same_v<R, jboolean>) return value.z;
    else return value.i;
}

template <typename R>
R call(JNIEnv* env, jobject target, jmethodID id, bool isStatic, va_list* list, const jvalue* array,
       const char* function)
{
    Thread& thread = threadOf(env, function);
    const Method& declared = methodArgument(id, function);
    trace(function, declared.owner->name + "." + declared.name + declared.signature);
    if (declared.isStatic != isStatic) misuse(std::string(function) + ": method ID of the other kind (static/instance)");
    if (!resultMatches<R>(declared.result))
        misuse(std::string(function) + ": " + declared.name + declared.signature + " has another result type");
    Ref* ref = checkedRef(target, function);
    const Method* method = &declared;
    Object* self = nullptr;
    if (isStatic) {
        if (!isSubclass(classArgument(reinterpret_cast<jclass>(target), function), declared.owner))
            misuse(std::string(function) + ": the method does not belong to the class");
    } else {
        self = ref != nullptr ? ref->target : nullptr;
        if (self == nullptr) misuse(std::string(function) + ": null object");
        if (!isSubclass(self->cls, declared.owner)) misuse(std::string(function) + ": the object has no such method");
        // Virtual dispatch: the most derived body of the method.
        method = findMethod(self->cls, declared.name, declared.signature, false);
    }
    std::vector<jvalue> args = collect(*method, list, array);
    return valueAs<R>(invoke(thread, *method, self, isStatic ? ref : nullptr, std::move(args), function));
}

// The three forms of each call, generated per result type and kind.
template <typename R, bool IsStatic, const char* Name, const char* NameV, const char* NameA>
struct CallForms {
    using Target = std::conditional_t<IsStatic, jclass, jobject>;

    static R JNICALL variadic(JNIEnv* env, Target target, jmethodID id, ...)
    {
        va_list list;
        va_start(list, id);
        if constexpr (std::is_void_v<R>) {
            call<R>(env, target, id, IsStatic, &list, nullptr, Name);
            va_end(list);
        } else {
            R result = call<R>(env, target, id, IsStatic, &list, nullptr, Name);
            va_end(list);
            return result;
        }
    }

    static R JNICALL withList(JNIEnv* env, Target target, jmethodID id, va_list list)
    {
        va_list copy;
        va_copy(copy, list);
        if constexpr (std::is_void_v<R>) {
            call<R>(env, target, id, IsStatic, &copy, nullptr, NameV);
            va_end(copy);
        } else {
            R result = call<R>(env, target, id, IsStatic, &copy, nullptr, NameV);
            va_end(copy);
            return result;
        }
    }

    static R JNICALL withArray(JNIEnv* env, Target target, jmethodID id, const jvalue* args)
    {
        return call<R>(env, target, id, IsStatic, nullptr, args, NameA);
    }
};

#define ZELT_CALL_FORMS(Kind, Type, R, IsStatic)                                         \
    constexpr char name##Kind##Type[] = "Call" #Kind #Type "Method";                  \
    constexpr char name##Kind##Type##V[] = "Call" #Kind #Type "MethodV";              \
    constexpr char name##Kind##Type##A[] = "Call" #Kind #Type "MethodA";              \
    using Kind##Type##Forms =                                                          \
        CallForms<R, IsStatic, name##Kind##Type, name##Kind##Type##V, name##Kind##Type##A>;

ZELT_CALL_FORMS(, Object, jobject, false)
ZELT_CALL_FORMS(, Boolean, jboolean, false)
ZELT_CALL_FORMS(, Int, jint, false)
ZELT_CALL_FORMS(, Void, void, false)
ZELT_CALL_FORMS(Static, Object, jobject, true)
ZELT_CALL_FORMS(Static, Boolean, jboolean, true)
ZELT_CALL_FORMS(Static, Int, jint, true)
ZELT_CALL_FORMS(Static, Void, void, true)
#undef ZELT_CALL_FORMS

jobject construct(JNIEnv* env, jclass cls, jmethodID id, va_list* list, const jvalue* array, const char* function)
{
    Thread& thread = threadOf(env, function);
    ClassInfo* type = classArgument(cls, function);
    const Method& constructor = methodArgument(id, function);
    trace(function, type->name + " " + constructor.signature);
    if (constructor.name != "<init>" || constructor.isStatic) misuse(std::string(function) + ": not a constructor");
    if (!isSubclass(type, constructor.owner)) misuse(std::string(function) + ": constructor of another class");
    Object* object = allocate(type);
    Object* saved = thread.pending;
    thread.pending = nullptr;
    invoke(thread, constructor, object, nullptr, collect(constructor, list, array), function);
    if (thread.pending != nullptr) return nullptr;
    thread.pending = saved;
    return newLocalRef(thread, object);
}

jobject JNICALL NewObject(JNIEnv* env, jclass cls, jmethodID id, ...)
{
    va_list list;
    va_start(list, id);
    jobject object = construct(env, cls, id, &list, nullptr, "NewObject");
    va_end(list);
    return object;
}

jobject JNICALL NewObjectV(JNIEnv* env, jclass cls, jmethodID id, va_list list)
{
    va_list copy;
    va_copy(copy, list);
    jobject object = construct(env, cls, id, &copy, nullptr, "NewObjectV");
    va_end(copy);
    return object;
}

jobject JNICALL NewObjectA(JNIEnv* env, jclass cls, jmethodID id, const jvalue* args)
{
    return construct(env, cls, id, nullptr, args, "NewObjectA");
}

}  // namespace

#define ZELT_INSTALL(Kind, Type)                                    \
    table.Call##Kind##Type##Method = Kind##Type##Forms::variadic;   \
    table.Call##Kind##Type##MethodV = Kind##Type##Forms::withList;  \
    table.Call##Kind##Type##MethodA = Kind##Type##Forms::withArray;

void installCalls(JNINativeInterface_& table)
{
    table.GetMethodID = GetMethodID;
    table.GetStaticMethodID = GetStaticMethodID;
    table.NewObject = NewObject;
    table.NewObjectV = NewObjectV;
    table.NewObjectA = NewObjectA;
    ZELT_INSTALL(, Object)
    ZELT_INSTALL(, Boolean)
    ZELT_INSTALL(, Int)
    ZELT_INSTALL(, Void)
    ZELT_INSTALL(Static, Object)
    ZELT_INSTALL(Static, Boolean)
    ZELT_INSTALL(Static, Int)
    ZELT_INSTALL(Static, Void)
}

#undef ZELT_INSTALL

}  // namespace zelt::testjvm
