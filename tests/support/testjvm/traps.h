#pragma once
// What the test runtime does when the launcher calls it wrongly. A call of a
// table slot that the runtime does not implement lands in a trap that names
// the slot: a launcher that has one index wrong is stopped at the first call
// instead of jumping into another function. Both end the process with a code
// of their own (report_format.h), after telling stderr and the report.
#include <string>

#include "jvm/session/plain/jni_api.h"

namespace zelt::testjvm {

[[noreturn]] void misuse(const std::string& text);

// Point every slot of the table at its trap; the caller then fills in the
// slots it implements.
void fillWithTraps(JNINativeInterface_& table);
void fillWithTraps(JNIInvokeInterface_& table);

const char* nativeSlotName(int index);

// Writes to the process's standard error handle, unbuffered.
void writeStandardError(const std::string& text);

}  // namespace zelt::testjvm
