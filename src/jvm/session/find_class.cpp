#include "jvm/session/find_class.h"

#include "base/plain/text.h"
#include "jvm/session/java_strings.h"
#include "jvm/session/plain/local_ref.h"

namespace zelt {

jclass findClassNamed(JNIEnv* env, const std::wstring& name, ClassLookup& outcome) {
    const auto text = makeLocalRef(env, toJavaString(name, env));
    if (!text) {
        outcome = ClassLookup::NameNotMade;
        return nullptr;
    }
    const char* bytes = (*env)->GetStringUTFChars(env, text.get(), nullptr);
    if (bytes == nullptr) {
        outcome = ClassLookup::NameNotRead;
        return nullptr;
    }
    const jclass found = (*env)->FindClass(env, bytes);
    (*env)->ReleaseStringUTFChars(env, text.get(), bytes);
    outcome = found != nullptr ? ClassLookup::Found : ClassLookup::NotFound;
    return found;
}

std::wstring jniClassName(std::wstring_view name) { return replacedAll(std::wstring(name), L'.', L'/'); }

jclass findClassNamed(JNIEnv* env, const std::wstring& name) {
    ClassLookup ignored = ClassLookup::Found;
    return findClassNamed(env, name, ignored);
}

}  // namespace zelt
