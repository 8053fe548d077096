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
    JreCandidate made;
    made.version = version(versionText);
    made.home = home;
    made.hasServerJvm = server;
    made.favoured = favoured;
    return made;
}

JavaVersionRange anyRange() { return {version(L"0"), JavaVersion{{65535, 65535, 65535, 65535}}, {}}; }

// Which keys a setting pair opens, as a string of 0/1 in table order: the
// seven classic keys, a blank, then the keys of today's installers.
std::string searchedKeys(const wchar_t* jvmSource, const wchar_t* vmProvider,
                         RegistrySearch search = RegistrySearch::AllVendors) {
    RuntimeSourceFlags sources;
    VendorFlags vendors;
    applyJvmSource(jvmSource, sources);
    applyVmProvider(vmProvider, vendors);
    std::string opened;
    for (const auto& key : registryRuntimeKeys) {
        if (opened.size() == 7) opened += ' ';
        opened += isSearched(key, sources, vendors, search) ? '1' : '0';
    }
    return opened;
}

TEST(RegistryKeys, KindAndVendorFilters) {
    // Today's keys: Adoptium JDK, JRE; Eclipse Foundation JDK, JRE;
    // AdoptOpenJDK JDK, JRE (HotSpot), JDK, JRE (OpenJ9); Microsoft JDK; Zulu;
    // Liberica (the last two of either kind).
    EXPECT_EQ(searchedKeys(L"", L""), "1111000 11111111111");
    EXPECT_EQ(searchedKeys(L"only_JRE", L""), "0101000 01010101011");
    EXPECT_EQ(searchedKeys(L"only_JDK", L""), "1010000 10101010111");
    EXPECT_EQ(searchedKeys(L"favor_JDK", L""), "1111000 11111111111");
    EXPECT_EQ(searchedKeys(L"JRE", L""), "0000000 00000000000");  // an unknown source searches nothing
    EXPECT_EQ(searchedKeys(L"", L"any"), "1111111 11111111111");
    EXPECT_EQ(searchedKeys(L"", L"IBM"), "0000001 00000000000");
    EXPECT_EQ(searchedKeys(L"only_JRE", L"jrockit"), "0000100 00000000000");
    EXPECT_EQ(searchedKeys(L"", L"sun"), "1111000 11111111111");  // no such row: defaults
    EXPECT_EQ(searchedKeys(L"", L"any", RegistrySearch::Classic), "1111111 00000000000");
}

TEST(RegistryKeys, FavouredIsTheFavouredKindOfTheFavouredVendor) {
    RuntimeSourceFlags favorJdk;
    applyJvmSource(L"favor_JDK", favorJdk);
    VendorFlags defaults;
    VendorFlags any;
    applyVmProvider(L"any", any);
    const RegistryRuntimeKey& zulu = registryRuntimeKeys[16];
    EXPECT_TRUE(isFavoured(registryRuntimeKeys[0], RuntimeKind::Jdk, favorJdk, defaults));
    EXPECT_FALSE(isFavoured(registryRuntimeKeys[1], RuntimeKind::Jre, favorJdk, defaults));
    EXPECT_FALSE(isFavoured(registryRuntimeKeys[0], RuntimeKind::Jdk, favorJdk, any));  // no vendor favoured
    // A key that does not tell the kind: the runtime's compiler does.
    EXPECT_EQ(runtimeKindOf(zulu, true), RuntimeKind::Jdk);
    EXPECT_EQ(runtimeKindOf(zulu, false), RuntimeKind::Jre);
    EXPECT_EQ(runtimeKindOf(registryRuntimeKeys[1], true), RuntimeKind::Jre);
    EXPECT_TRUE(isFavoured(zulu, runtimeKindOf(zulu, true), favorJdk, defaults));
    EXPECT_EQ(probeType(registryRuntimeKeys[3], JvmType::FavorServer), JvmType::Default);
    EXPECT_EQ(probeType(registryRuntimeKeys[1], JvmType::FavorServer), JvmType::FavorServer);
}

TEST(RegistryKeys, SameHomeIgnoresCaseSlashesAndDotFolders) {
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        bool same;
    };
    const Case cases[] = {
        {L"C:\\Program Files\\Java\\jdk-17\\", L"c:\\program files\\java\\JDK-17", true},
        {L"C:/Java/jdk-17/", L"C:\\Java\\jdk-17\\", true},
        {L"C:\\Java\\\\jdk-17\\.\\", L"C:\\Java\\jdk-17\\", true},
        {L"C:\\Java\\other\\..\\jdk-17\\", L"C:\\Java\\jdk-17\\", true},
        {L"C:\\Java\\jdk-17\\", L"C:\\Java\\jdk-17\\jre\\", false},
        {L"C:\\Java\\jdk-17\\", L"D:\\Java\\jdk-17\\", false},
        {L"\\\\server\\share\\jdk\\", L"\\\\SERVER\\Share\\jdk", true},
    };
    for (const Case& c : cases) EXPECT_EQ(sameHome(c.a, c.b), c.same) << c.a << L" / " << c.b;
    const std::vector<JreCandidate> found = {candidate(L"17", L"C:\\A\\"), candidate(L"11", L"C:\\B\\")};
    ASSERT_NE(findSameHome(found, L"c:\\b"), nullptr);
    EXPECT_EQ(findSameHome(found, L"c:\\b")->version, version(L"11"));
    EXPECT_EQ(findSameHome(found, L"C:\\C\\"), nullptr);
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
