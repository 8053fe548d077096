#include "config/plain/source_flags.h"

#include <gtest/gtest.h>

#include <string>

namespace zelt {
namespace {

RuntimeSourceFlags sources(bool mix, bool jdk, bool jre) {
    return {.mixSources = mix, .jdkSource = jdk, .jreSource = jre};
}

std::wstring describe(const RuntimeSourceFlags& f) {
    return L"mix " + std::to_wstring(f.mixSources) + L" jdk " + std::to_wstring(f.jdkSource) + L" jre " +
           std::to_wstring(f.jreSource);
}

struct JvmSourceCase {
    std::wstring text;
    RuntimeSourceFlags before;
    RuntimeSourceFlags after;
};

TEST(ApplyJvmSource, SetsTheFlagsOfTheExactWord) {
    const RuntimeSourceFlags initial;
    const RuntimeSourceFlags unmixed = sources(false, false, false);
    const JvmSourceCase cases[] = {
        {L"favor_JRE", initial, sources(true, false, true)},
        {L"favor_JDK", initial, sources(true, true, false)},
        {L"only_JDK", initial, sources(false, true, false)},
        {L"only_JRE", initial, sources(false, false, true)},
        {L"favor_JDK", unmixed, sources(true, true, false)},
        // Empty: both kinds, and mixSources as it was.
        {L"", initial, sources(true, true, true)},
        {L"", unmixed, sources(false, true, true)},
        // Any other text, a case variant included, searches no key at all.
        {L"favor_jre", initial, sources(false, false, false)},
        {L"ONLY_JDK", initial, sources(false, false, false)},
        {L"JRE", initial, sources(false, false, false)},
        {L" only_JRE", initial, sources(false, false, false)},
    };
    for (const JvmSourceCase& c : cases) {
        RuntimeSourceFlags flags = c.before;
        applyJvmSource(c.text, flags);
        EXPECT_EQ(flags, c.after) << "\"" << c.text << "\" gave " << describe(flags);
    }
}

TEST(RuntimeSourceFlags, StartMixedWithNoKindFavoured) { EXPECT_EQ(RuntimeSourceFlags{}, sources(true, false, false)); }

// Columns: allowJavaSoft, favourJavaSoft, allowJRockit, favourJRockit, allowIbm, favourIbm.
VendorFlags vendors(bool a, bool b, bool c, bool d, bool e, bool f) { return {a, b, c, d, e, f}; }

struct VmProviderCase {
    std::wstring text;
    VendorFlags after;
};

TEST(ApplyVmProvider, SetsAllSixFlagsOfTheRowInAnyCase) {
    const VmProviderCase cases[] = {
        {L"jrockit", vendors(false, false, true, true, false, false)},
        {L"ibm", vendors(false, false, false, false, true, true)},
        {L"IBM", vendors(false, false, false, false, true, true)},
        {L"favor_sun", vendors(true, true, true, false, true, false)},
        {L"Favor_Sun", vendors(true, true, true, false, true, false)},
        {L"favor_jrockit", vendors(true, false, true, true, true, false)},
        {L"favor_ibm", vendors(true, false, true, false, true, true)},
        {L"any", vendors(true, false, true, false, true, false)},
        {L"ANY", vendors(true, false, true, false, true, false)},
    };
    for (const VmProviderCase& c : cases) {
        // Start from flags no row produces, so that every one of the six must be written.
        VendorFlags flags = vendors(false, true, false, true, false, false);
        applyVmProvider(c.text, flags);
        EXPECT_EQ(flags, c.after) << c.text;
    }
}

TEST(ApplyVmProvider, LeavesTheFlagsAloneForEmptyOrUnknownText) {
    const VendorFlags odd = vendors(false, true, true, false, false, true);
    for (const std::wstring text : {L"", L"sun", L" ibm", L"ibm ", L"favor_", L"anything", L"jrockit;ibm"}) {
        VendorFlags flags = odd;
        applyVmProvider(text, flags);
        EXPECT_EQ(flags, odd) << "\"" << text << "\"";
    }
}

TEST(VendorFlags, StartWithJavaSoftAloneAndFavoured) {
    EXPECT_EQ(VendorFlags{}, vendors(true, true, false, false, false, false));
}

}  // namespace
}  // namespace zelt
