// Strings and arrays: the JNIEnv functions that build and read Java
// strings, char arrays and object arrays.
#include <mutex>
#include <unordered_map>

#include "classes.h"
#include "native_support.h"
#include "traps.h"

namespace zelt::testjvm {
namespace {

// Buffers handed out by Get...Chars until their Release call.
struct Loans {
    std::mutex lock;
    std::unordered_map<const void*, Object*> live;
};

Loans& loans()
{
    static Loans instance;
    return instance;
}

void lend(const void* buffer, Object* string)
{
    std::lock_guard guard(loans().lock);
    loans().live[buffer] = string;
}

void takeBack(const void* buffer, Object* string, const char* function)
{
    std::lock_guard guard(loans().lock);
    auto found = loans().live.find(buffer);
    if (found == loans().live.end() || found->second != string)
        misuse(std::string(function) + ": not a buffer this VM handed out for that string");
    loans().live.erase(found);
}

std::u16string fromJchars(const jchar* chars, jsize length)
{
    std::u16string text;
    for (jsize i = 0; i < length; ++i) text += static_cast<char16_t>(chars[i]);
    return text;
}

bool outOfBounds(Thread& thread, const char* exception, jsize start, jsize length, std::size_t size)
{
    if (start >= 0 && length >= 0 && static_cast<std::size_t>(start) + static_cast<std::size_t>(length) <= size)
        return false;
    throwNew(thread, exception,
             widen("Array region " + std::to_string(start) + ".." + std::to_string(start + length) +
                   " out of bounds for length " + std::to_string(size)));
    return true;
}

jstring JNICALL NewString(JNIEnv* env, const jchar* chars, jsize length)
{
    Thread& thread = enter(env, "NewString");
    if (length < 0 || (chars == nullptr && length > 0)) misuse("NewString: bad characters or length");
    return reinterpret_cast<jstring>(newLocalRef(thread, newString(fromJchars(chars, length))));
}

jsize JNICALL GetStringLength(JNIEnv* env, jstring string)
{
    enter(env, "GetStringLength");
    return static_cast<jsize>(objectArgument(string, ObjectKind::string, "GetStringLength")->chars.size());
}

const jchar* JNICALL GetStringChars(JNIEnv* env, jstring string, jboolean* isCopy)
{
    enter(env, "GetStringChars");
    Object* object = objectArgument(string, ObjectKind::string, "GetStringChars");
    jchar* buffer = new jchar[object->chars.size() + 1];
    for (std::size_t i = 0; i < object->chars.size(); ++i) buffer[i] = object->chars[i];
    buffer[object->chars.size()] = 0;
    if (isCopy != nullptr) *isCopy = JNI_TRUE;
    lend(buffer, object);
    return buffer;
}

void JNICALL ReleaseStringChars(JNIEnv* env, jstring string, const jchar* chars)
{
    enter(env, "ReleaseStringChars");
    takeBack(chars, objectArgument(string, ObjectKind::string, "ReleaseStringChars"), "ReleaseStringChars");
    delete[] chars;
}

jstring JNICALL NewStringUTF(JNIEnv* env, const char* bytes)
{
    Thread& thread = enter(env, "NewStringUTF", bytes != nullptr ? bytes : "");
    if (bytes == nullptr) return nullptr;
    return reinterpret_cast<jstring>(newLocalRef(thread, newString(fromModifiedUtf8(bytes))));
}

jsize JNICALL GetStringUTFLength(JNIEnv* env, jstring string)
{
    enter(env, "GetStringUTFLength");
    Object* object = objectArgument(string, ObjectKind::string, "GetStringUTFLength");
    return static_cast<jsize>(toModifiedUtf8(object->chars).size());
}

const char* JNICALL GetStringUTFChars(JNIEnv* env, jstring string, jboolean* isCopy)
{
    enter(env, "GetStringUTFChars");
    Object* object = objectArgument(string, ObjectKind::string, "GetStringUTFChars");
    std::string bytes = toModifiedUtf8(object->chars);
    char* buffer = new char[bytes.size() + 1];
    bytes.copy(buffer, bytes.size());
    buffer[bytes.size()] = 0;
    if (isCopy != nullptr) *isCopy = JNI_TRUE;
    lend(buffer, object);
    return buffer;
}

void JNICALL ReleaseStringUTFChars(JNIEnv* env, jstring string, const char* bytes)
{
    enter(env, "ReleaseStringUTFChars");
    takeBack(bytes, objectArgument(string, ObjectKind::string, "ReleaseStringUTFChars"), "ReleaseStringUTFChars");
    delete[] bytes;
}

void JNICALL GetStringRegion(JNIEnv* env, jstring string, jsize start, jsize length, jchar* buffer)
{
    Thread& thread = enter(env, "GetStringRegion");
    Object* object = objectArgument(string, ObjectKind::string, "GetStringRegion");
    if (outOfBounds(thread, "java/lang/StringIndexOutOfBoundsException", start, length, object->chars.size())) return;
    for (jsize i = 0; i < length; ++i) buffer[i] = object->chars[static_cast<std::size_t>(start + i)];
}

jsize JNICALL GetArrayLength(JNIEnv* env, jarray array)
{
    enter(env, "GetArrayLength");
    Object* object = deref(array, "GetArrayLength");
    if (object == nullptr) misuse("GetArrayLength: null reference");
    if (object->kind == ObjectKind::charArray) return static_cast<jsize>(object->chars.size());
    if (object->kind == ObjectKind::objectArray) return static_cast<jsize>(object->elements.size());
    misuse("GetArrayLength: not an array");
}

jobjectArray JNICALL NewObjectArray(JNIEnv* env, jsize length, jclass elementClass, jobject initial)
{
    Thread& thread = enter(env, "NewObjectArray");
    ClassInfo* type = classArgument(elementClass, "NewObjectArray");
    Object* fill = deref(initial, "NewObjectArray");
    if (length < 0) {
        throwNew(thread, "java/lang/NegativeArraySizeException", widen(std::to_string(length)));
        return nullptr;
    }
    Object* array = allocate(runtimeClass("java/lang/Object"));
    array->kind = ObjectKind::objectArray;
    array->elementType = "L" + type->name + ";";
    if (!conformsTo(fill, array->elementType)) misuse("NewObjectArray: initial element of another class");
    array->elements.assign(static_cast<std::size_t>(length), fill);
    return reinterpret_cast<jobjectArray>(newLocalRef(thread, array));
}

jobject JNICALL GetObjectArrayElement(JNIEnv* env, jobjectArray array, jsize index)
{
    Thread& thread = enter(env, "GetObjectArrayElement");
    Object* object = objectArgument(array, ObjectKind::objectArray, "GetObjectArrayElement");
    if (outOfBounds(thread, "java/lang/ArrayIndexOutOfBoundsException", index, 1, object->elements.size()))
        return nullptr;
    return newLocalRef(thread, object->elements[static_cast<std::size_t>(index)]);
}

void JNICALL SetObjectArrayElement(JNIEnv* env, jobjectArray array, jsize index, jobject value)
{
    Thread& thread = enter(env, "SetObjectArrayElement");
    Object* object = objectArgument(array, ObjectKind::objectArray, "SetObjectArrayElement");
    Object* element = deref(value, "SetObjectArrayElement");
    if (outOfBounds(thread, "java/lang/ArrayIndexOutOfBoundsException", index, 1, object->elements.size())) return;
    if (!conformsTo(element, object->elementType)) {
        throwNew(thread, "java/lang/ArrayStoreException", widen(dottedName(element->cls->name)));
        return;
    }
    object->elements[static_cast<std::size_t>(index)] = element;
}

jcharArray JNICALL NewCharArray(JNIEnv* env, jsize length)
{
    Thread& thread = enter(env, "NewCharArray");
    if (length < 0) {
        throwNew(thread, "java/lang/NegativeArraySizeException", widen(std::to_string(length)));
        return nullptr;
    }
    Object* array = allocate(runtimeClass("java/lang/Object"));
    array->kind = ObjectKind::charArray;
    array->chars.assign(static_cast<std::size_t>(length), u'\0');
    return reinterpret_cast<jcharArray>(newLocalRef(thread, array));
}

void JNICALL GetCharArrayRegion(JNIEnv* env, jcharArray array, jsize start, jsize length, jchar* buffer)
{
    Thread& thread = enter(env, "GetCharArrayRegion");
    Object* object = objectArgument(array, ObjectKind::charArray, "GetCharArrayRegion");
    if (outOfBounds(thread, "java/lang/ArrayIndexOutOfBoundsException", start, length, object->chars.size())) return;
    for (jsize i = 0; i < length; ++i) buffer[i] = object->chars[static_cast<std::size_t>(start + i)];
}

void JNICALL SetCharArrayRegion(JNIEnv* env, jcharArray array, jsize start, jsize length, const jchar* buffer)
{
    Thread& thread = enter(env, "SetCharArrayRegion");
    Object* object = objectArgument(array, ObjectKind::charArray, "SetCharArrayRegion");
    if (outOfBounds(thread, "java/lang/ArrayIndexOutOfBoundsException", start, length, object->chars.size())) return;
    if (length > 0 && buffer == nullptr) misuse("SetCharArrayRegion: null buffer");
    for (jsize i = 0; i < length; ++i) object->chars[static_cast<std::size_t>(start + i)] = static_cast<char16_t>(buffer[i]);
}

}  // namespace

void installStringsAndArrays(JNINativeInterface_& table)
{
    table.NewString = NewString;
    table.GetStringLength = GetStringLength;
    table.GetStringChars = GetStringChars;
    table.ReleaseStringChars = ReleaseStringChars;
    table.NewStringUTF = NewStringUTF;
    table.GetStringUTFLength = GetStringUTFLength;
    table.GetStringUTFChars = GetStringUTFChars;
    table.ReleaseStringUTFChars = ReleaseStringUTFChars;
    table.GetStringRegion = GetStringRegion;
    table.GetArrayLength = GetArrayLength;
    table.NewObjectArray = NewObjectArray;
    table.GetObjectArrayElement = GetObjectArrayElement;
    table.SetObjectArrayElement = SetObjectArrayElement;
    table.NewCharArray = NewCharArray;
    table.GetCharArrayRegion = GetCharArrayRegion;
    table.SetCharArrayRegion = SetCharArrayRegion;
}

}  // namespace zelt::testjvm
