#include "jre/candidate_order.h"

#include <gtest/gtest.h>

namespace zelt {
namespace {

JavaVersion version(const wchar_t* text) {
    JavaVersion v;
    v.parse(text, 0);
    return v;
}

JreCandidate candidate(const wchar_t* versionText, const wchar_t* home, bool server = false, bool favoured = false) {
    return {version(versionText), home, server, favoured};
}

JavaVersionRange anyRange() { return {version(L"0"), JavaVersion{{65535, 65535, 65535, 65535}}, {}}; }

// Which of the seven keys a setting pair opens, as a string of 0/1 in table order.
std::string searchedKeys(const wchar_t* jvmSource, const wchar_t* vmProvider) {
    RuntimeSourceFlags sources;
    VendorFlags vendors;
    applyJvmSource(jvmSource, sources);
    applyVmProvider(vmProvider, vendors);
    std::string opened;
    for (const auto& key : registryRuntimeKeys) opened += isSearched(key, sources, vendors) ? '1' : '0';
    return opened;
}

TEST(RegistryKeys, KindAndVendorFilters) {
    EXPECT_EQ(searchedKeys(L"", L""), "1111000");
    EXPECT_EQ(searchedKeys(L"only_JRE", L""), "0101000");
    EXPECT_EQ(searchedKeys(L"only_JDK", L""), "1010000");
    EXPECT_EQ(searchedKeys(L"favor_JDK", L""), "1111000");
    EXPECT_EQ(searchedKeys(L"JRE", L""), "0000000");  // an unknown source searches nothing
    EXPECT_EQ(searchedKeys(L"", L"any"), "1111111");
    EXPECT_EQ(searchedKeys(L"", L"IBM"), "0000001");
    EXPECT_EQ(searchedKeys(L"only_JRE", L"jrockit"), "0000100");
    EXPECT_EQ(searchedKeys(L"", L"sun"), "1111000");  // no such row: defaults
}

TEST(RegistryKeys, FavouredIsTheFavouredKindOfTheFavouredVendor) {
    RuntimeSourceFlags favorJdk;
    applyJvmSource(L"favor_JDK", favorJdk);
    VendorFlags defaults;
    VendorFlags any;
    applyVmProvider(L"any", any);
    EXPECT_TRUE(isFavoured(registryRuntimeKeys[0], favorJdk, defaults));
    EXPECT_FALSE(isFavoured(registryRuntimeKeys[1], favorJdk, defaults));
    EXPECT_FALSE(isFavoured(registryRuntimeKeys[0], favorJdk, any));  // no vendor favoured
    EXPECT_EQ(probeType(registryRuntimeKeys[3], JvmType::FavorServer), JvmType::Default);
    EXPECT_EQ(probeType(registryRuntimeKeys[1], JvmType::FavorServer), JvmType::FavorServer);
}

TEST(CandidateSelection, OrderRulesAndPreferredVersions) {
    const JavaVersionRange any = anyRange();
    // A favoured JDK beats a higher JRE when sources mix.
    auto picked = selectCandidate({candidate(L"11.0.2", L"jre11\\"), candidate(L"1.8.0_291", L"jdk8\\", false, true)},
                                  any, true, JvmType::Default);
    EXPECT_EQ(picked->home, L"jdk8\\");
    // Without mixing, favour does not count: the highest version wins.
    picked = selectCandidate({candidate(L"11.0.2", L"jre11\\"), candidate(L"1.8.0_291", L"jdk8\\", false, true)}, any,
                             false, JvmType::Default);
    EXPECT_EQ(picked->home, L"jre11\\");
    // FavorServer prefers a lower version that has a server JVM.
    picked = selectCandidate({candidate(L"11", L"client11\\"), candidate(L"1.8", L"server8\\", true)}, any, true,
                             JvmType::FavorServer);
    EXPECT_EQ(picked->home, L"server8\\");
    picked = selectCandidate({candidate(L"11", L"client11\\"), candidate(L"1.8", L"server8\\", true)}, any, true,
                             JvmType::Default);
    EXPECT_EQ(picked->home, L"client11\\");
    // "1.8" and "1.8.0_291" of one runtime: the fuller version sorts first.
    picked = selectCandidate({candidate(L"1.8", L"a\\"), candidate(L"1.8.0_291", L"b\\")}, any, true, JvmType::Default);
    EXPECT_EQ(picked->home, L"b\\");
    EXPECT_FALSE(selectCandidate({}, any, true, JvmType::Default).has_value());
}

TEST(CandidateSelection, PreferredEntriesInTheirOrder) {
    const std::vector<JreCandidate> registered = {candidate(L"11.0.2", L"jre11\\"), candidate(L"1.8.0_291", L"jre8\\")};
    const struct {
        TextList preferred;
        const wchar_t* expected;
    } cases[] = {
        {{L"1.8"}, L"jre8\\"},
        {{L"9", L"1.8"}, L"jre8\\"},
        {{L"9"}, L"jre11\\"},
        {{L"11", L"1.8"}, L"jre11\\"},
        {{L"", L"1.8"}, L"jre11\\"},  // an empty entry matches everything
        {{L"1.8.0_291"}, L"jre8\\"},
        {{L"1.8.0_292"}, L"jre11\\"},
    };
    for (const auto& c : cases) {
        JavaVersionRange range = anyRange();
        range.preferred = c.preferred;
        EXPECT_EQ(selectCandidate(registered, range, true, JvmType::Default)->home, c.expected);
    }
}

TEST(CandidateSelection, EqualCandidatesKeepCollectionOrder) {
    std::vector<JreCandidate> list = {candidate(L"1.8", L"first\\"), candidate(L"1.8", L"second\\"),
                                      candidate(L"1.8", L"third\\")};
    orderCandidates(list, true, JvmType::FavorServer);
    EXPECT_EQ(list[0].home, L"first\\");
    EXPECT_EQ(list[2].home, L"third\\");
}

}  // namespace
}  // namespace zelt
