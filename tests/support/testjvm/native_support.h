#pragma once
// Shared checks of the JNIEnv functions: each function first validates its
// environment and arguments, and a wrong one ends the process as a misuse
// (traps.h) instead of being undefined behaviour as in a real VM.
#include <string_view>

#include "model.h"

namespace zelt::testjvm {

Thread& enter(JNIEnv* env, const char* function, std::string_view detail = {});
ClassInfo* classArgument(jclass cls, const char* function);
// A non-null reference to an object of the kind.
Object* objectArgument(jobject ref, ObjectKind kind, const char* function);
const Method& methodArgument(jmethodID id, const char* function);

void installCalls(JNINativeInterface_& table);            // native_calls.cpp
void installStringsAndArrays(JNINativeInterface_& table);  // native_data.cpp

}  // namespace zelt::testjvm
