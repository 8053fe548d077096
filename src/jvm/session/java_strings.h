#pragma once
// Launcher text to Java objects: strings are built from their UTF-16 code
// units through a char[], never through modified UTF-8, so every character
// (emoji and unpaired surrogates included) arrives exactly.
#include <string>
#include <string_view>

#include "base/plain/text.h"
#include "jvm/session/plain/jni_api.h"

namespace zelt {

// A new local reference, or null (with a Java exception pending when the VM
// raised one; none for a text or list longer than a Java array holds).
jstring toJavaString(std::wstring_view text, JNIEnv* env);
jobjectArray toJavaStringArray(const TextList& texts, JNIEnv* env);

// The UTF-16 code units of a Java string, exactly; empty for null.
std::wstring fromJavaString(jstring text, JNIEnv* env);

}  // namespace zelt
