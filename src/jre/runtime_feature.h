#pragma once
// Which generation of Java a runtime is, known before its VM exists: what
// java accepts as a main class, and whether it reads JDK_JAVA_OPTIONS,
// depend on it.
#include <string>

namespace zelt {

// The feature release of the runtime of that JVM library, from the
// "release" file in its home (home\bin\server\jvm.dll, or the JDK folder
// around home\jre); 0 when there is none to read.
int runtimeFeature(const std::wstring& jvmLibraryPath);

}  // namespace zelt
