#pragma once
// Class-data sharing as HotSpot takes it: the options each generation knows
// (-XX:ArchiveClassesAtExit from 13, -XX:+AutoCreateSharedArchive from 19),
// the dump that 13 to 18 refuse without the runtime's own archive or with
// sharing off, an application archive mapped at creation and written at the
// VM's end. The archive is a small file of the runtime's own format; one
// shorter than its header says is mapped as HotSpot 17 maps it, into a
// crash, so that a launcher that passes one is caught.
#include <string>
#include <vector>

#include "jvm/session/plain/jni_api.h"

namespace zelt::testjvm {

// Takes the sharing options, in parsing order; JNI_OK, or what
// JNI_CreateJavaVM returns at once. A refused dump ends the process as
// HotSpot does during its initialisation (abort hook, then 1).
jint takeClassDataOptions(const std::vector<std::string>& options);

// Maps the application archive, if one was named; reports "cds.mapped".
void mapClassDataArchive();

// The VM ends (System.exit before its hook, or DestroyJavaVM): writes the
// archive the options asked for; reports "cds.written". Once.
void writeClassDataArchive();

}  // namespace zelt::testjvm
