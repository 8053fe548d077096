#include "config/plain/source_flags.h"

#include <array>

#include "base/plain/text.h"

namespace zelt {

namespace {

struct JvmSourceRow {
    std::wstring_view value;
    RuntimeSourceFlags flags;
};

constexpr std::array<JvmSourceRow, 4> jvmSourceRows{{
    {L"favor_JRE", {.mixSources = true, .jdkSource = false, .jreSource = true}},
    {L"favor_JDK", {.mixSources = true, .jdkSource = true, .jreSource = false}},
    {L"only_JDK", {.mixSources = false, .jdkSource = true, .jreSource = false}},
    {L"only_JRE", {.mixSources = false, .jdkSource = false, .jreSource = true}},
}};

struct VmProviderRow {
    std::wstring_view value;
    VendorFlags flags;
};

// Searched in this order; the first match wins. Columns: allowJavaSoft,
// favourJavaSoft, allowJRockit, favourJRockit, allowIbm, favourIbm.
constexpr std::array<VmProviderRow, 6> vmProviderRows{{
    {L"jrockit", {false, false, true, true, false, false}},
    {L"ibm", {false, false, false, false, true, true}},
    {L"favor_sun", {true, true, true, false, true, false}},
    {L"favor_jrockit", {true, false, true, true, true, false}},
    {L"favor_ibm", {true, false, true, false, true, true}},
    {L"any", {true, false, true, false, true, false}},
}};

}  // namespace

void applyJvmSource(std::wstring_view text, RuntimeSourceFlags& flags) {
    if (text.empty()) {
        flags.jdkSource = true;
        flags.jreSource = true;
        return;
    }
    for (const JvmSourceRow& row : jvmSourceRows) {
        if (text == row.value) {
            flags = row.flags;
            return;
        }
    }
    flags = {.mixSources = false, .jdkSource = false, .jreSource = false};
}

void applyVmProvider(std::wstring_view text, VendorFlags& flags) {
    for (const VmProviderRow& row : vmProviderRows) {
        if (equalsIgnoringCase(text, row.value)) {
            flags = row.flags;
            return;
        }
    }
}

bool keepsThreadsAttached(const VendorFlags& vendors) { return vendors.allowIbm && vendors.favourIbm; }

}  // namespace zelt
