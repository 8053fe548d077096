#pragma once
// The settings that choose which registered runtimes the search looks at:
// "JVM Source" (JDK or JRE keys) and "VM Provider" (which vendors).
#include <string_view>

namespace zelt {

// Which kinds of registry keys are searched and which kind is favoured.
// Initial values: every kind mixed, none favoured.
struct RuntimeSourceFlags {
    bool mixSources = true;
    bool jdkSource = false;
    bool jreSource = false;

    friend bool operator==(const RuntimeSourceFlags&, const RuntimeSourceFlags&) = default;
};

// Which vendors' registry keys are searched and which vendor is favoured.
// Initial values: only JavaSoft, and favoured.
struct VendorFlags {
    bool allowJavaSoft = true;
    bool favourJavaSoft = true;
    bool allowJRockit = false;
    bool favourJRockit = false;
    bool allowIbm = false;
    bool favourIbm = false;

    friend bool operator==(const VendorFlags&, const VendorFlags&) = default;
};

// The IBM keep-alive: with IBM's runtimes allowed and favoured, the threads
// that the launcher attaches to the VM stay attached, since an IBM runtime
// ends the process when the Java program ends.
bool keepsThreadsAttached(const VendorFlags& vendors);

// "JVM Source", compared case-sensitively: "favor_JRE", "favor_JDK",
// "only_JDK", "only_JRE" set all three flags; an empty text turns both
// kinds on and keeps mixSources; any other text turns all three off, so
// that no registry key is searched.
void applyJvmSource(std::wstring_view text, RuntimeSourceFlags& flags);

// "VM Provider", compared without regard to case: "jrockit", "ibm",
// "favor_sun", "favor_jrockit", "favor_ibm", "any" set all six flags; an
// empty text or any other word leaves them as they are.
void applyVmProvider(std::wstring_view text, VendorFlags& flags);

}  // namespace zelt
