#pragma once
// Looking a class up by the launcher's name for it.
#include <string>
#include <string_view>

#include "jvm/session/plain/jni_api.h"

namespace zelt {

// How far a lookup got.
enum class ClassLookup {
    Found,
    NameNotMade,  // the name could not be made a Java string
    NameNotRead,  // the VM could not give the name's modified UTF-8
    NotFound,     // FindClass found no class of that name
};

// The class of that name (with "/" between its parts), a new local
// reference; null when the lookup fails, with the VM's exception pending if
// it raised one.
// FindClass takes the VM's modified UTF-8, which the VM itself makes from
// the name, so that a class name outside any ANSI code page is found too.
jclass findClassNamed(JNIEnv* env, const std::wstring& name, ClassLookup& outcome);
jclass findClassNamed(JNIEnv* env, const std::wstring& name);

// The name FindClass takes for a class as the program names it:
// "com/example/Main" for "com.example.Main".
std::wstring jniClassName(std::wstring_view name);

}  // namespace zelt
