#include "jvm/session/java_strings.h"

#include "jvm/session/plain/local_ref.h"

namespace zelt {
namespace {

// The longest text or list a Java array holds. Longer is a failure like any
// other here, never a throw: these run on the VM's thread and on the workers
// that serve second starts, where nothing may be thrown.
constexpr std::size_t longestJavaArray = 0x7FFFFFFF;

}  // namespace

jstring toJavaString(std::wstring_view text, JNIEnv* env) {
    const auto stringClass = makeLocalRef(env, (*env)->FindClass(env, "java/lang/String"));
    if (!stringClass) return nullptr;
    const jmethodID constructor = (*env)->GetMethodID(env, stringClass.get(), "<init>", "([C)V");
    if (constructor == nullptr) return nullptr;
    if (text.size() > longestJavaArray) return nullptr;
    const auto length = static_cast<jsize>(text.size());
    const auto characters = makeLocalRef(env, (*env)->NewCharArray(env, length));
    if (!characters) return nullptr;
    static_assert(sizeof(wchar_t) == sizeof(jchar), "launcher text is UTF-16");
    (*env)->SetCharArrayRegion(env, characters.get(), 0, length, reinterpret_cast<const jchar*>(text.data()));
    if ((*env)->ExceptionCheck(env)) return nullptr;
    return static_cast<jstring>((*env)->NewObject(env, stringClass.get(), constructor, characters.get()));
}

jobjectArray toJavaStringArray(const TextList& texts, JNIEnv* env) {
    const auto stringClass = makeLocalRef(env, (*env)->FindClass(env, "java/lang/String"));
    if (!stringClass || texts.size() > longestJavaArray) return nullptr;
    const auto count = static_cast<jsize>(texts.size());
    auto array = makeLocalRef(env, (*env)->NewObjectArray(env, count, stringClass.get(), nullptr));
    if (!array) return nullptr;
    for (std::size_t index = 0; index < texts.size(); ++index) {
        const auto text = makeLocalRef(env, toJavaString(texts[index], env));
        if (!text) return nullptr;
        (*env)->SetObjectArrayElement(env, array.get(), static_cast<jsize>(index), text.get());
    }
    return array.release();
}

std::wstring fromJavaString(jstring text, JNIEnv* env) {
    if (text == nullptr) return {};
    const jsize length = (*env)->GetStringLength(env, text);
    if (length <= 0) return {};
    std::wstring result(static_cast<std::size_t>(length), L'\0');
    (*env)->GetStringRegion(env, text, 0, length, reinterpret_cast<jchar*>(result.data()));
    return result;
}

}  // namespace zelt
