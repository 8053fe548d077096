#include "jre/plain/candidate_order.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "base/plain/unicode.h"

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
    // AdoptOpenJDK JDK, JRE (HotSpot and OpenJ9 each); Microsoft JDK; Zulu;
    // Liberica (the last two of either kind).
    EXPECT_EQ(searchedKeys(L"", L""), "1111000 111111111");
    EXPECT_EQ(searchedKeys(L"only_JRE", L""), "0101000 010101011");
    EXPECT_EQ(searchedKeys(L"only_JDK", L""), "1010000 101010111");
    EXPECT_EQ(searchedKeys(L"favor_JDK", L""), "1111000 111111111");
    EXPECT_EQ(searchedKeys(L"JRE", L""), "0000000 000000000");  // an unknown source searches nothing
    EXPECT_EQ(searchedKeys(L"", L"any"), "1111111 111111111");
    EXPECT_EQ(searchedKeys(L"", L"IBM"), "0000001 000000000");
    EXPECT_EQ(searchedKeys(L"only_JRE", L"jrockit"), "0000100 000000000");
    EXPECT_EQ(searchedKeys(L"", L"sun"), "1111000 111111111");  // no such row: defaults
    EXPECT_EQ(searchedKeys(L"", L"any", RegistrySearch::Classic), "1111111 000000000");
}

// A key that holds the runtimes of several JVMs is one row, so that it is
// opened, searched and listed once.
TEST(RegistryKeys, EveryVendorKeyIsOneRow) {
    std::set<std::wstring_view> paths;
    for (const auto& key : registryRuntimeKeys) EXPECT_TRUE(paths.insert(key.path).second) << toUtf8(key.path);
}

TEST(RegistryKeys, FavouredIsTheFavouredKindOfTheFavouredVendor) {
    RuntimeSourceFlags favorJdk;
    applyJvmSource(L"favor_JDK", favorJdk);
    VendorFlags defaults;
    VendorFlags any;
    applyVmProvider(L"any", any);
    const RegistryRuntimeKey& zulu = registryRuntimeKeys[14];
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

// Reading homes only as needed takes what reading them all would: every
// pattern of rejected entries of an ordered list, with several preferred
// lists, against pickCandidate over the entries that survive.
TEST(CandidateSelection, CompletingOnDemandPicksWhatCompletingAllWould) {
    const std::vector<JreCandidate> ordered = {candidate(L"11.0.2", L"a\\"), candidate(L"1.8.0_291", L"b\\"),
                                               candidate(L"1.8.0_201", L"c\\"), candidate(L"1.7", L"d\\"),
                                               candidate(L"1.6", L"e\\")};
    const TextList preferredLists[] = {{}, {L"1.8"}, {L"9", L"1.7"}, {L"1.8.0_201", L"1.8"}, {L"1.6", L"1.8"}};
    for (const TextList& preferred : preferredLists) {
        JavaVersionRange range = anyRange();
        range.preferred = preferred;
        for (unsigned rejected = 0; rejected < (1u << ordered.size()); ++rejected) {
            std::vector<JreCandidate> survivors;
            for (std::size_t i = 0; i < ordered.size(); ++i) {
                if (!(rejected & (1u << i))) survivors.push_back(ordered[i]);
            }
            const std::optional<JreCandidate> expected = pickCandidate(survivors, range);
            std::vector<JreCandidate> pending = ordered;
            std::vector<int> asked(ordered.size(), 0);
            const std::optional<JreCandidate> picked =
                pickCompleteCandidate(pending, range, [&](JreCandidate& entry) {
                    const std::size_t i = static_cast<std::size_t>(&entry - pending.data());
                    ++asked[i];
                    entry.hasServerJvm = true;  // what completing fills in reaches the result
                    return !(rejected & (1u << i));
                });
            ASSERT_EQ(picked.has_value(), expected.has_value()) << rejected;
            if (!expected) continue;
            EXPECT_EQ(picked->home, expected->home) << rejected;
            EXPECT_TRUE(picked->hasServerJvm);
            for (int count : asked) EXPECT_LE(count, 1);
        }
    }
}

TEST(CandidateSelection, CompletingOnDemandStopsAtTheFirstThatCompetes) {
    std::vector<JreCandidate> pending = {candidate(L"11", L"a\\"), candidate(L"1.8", L"b\\"),
                                         candidate(L"1.7", L"c\\")};
    std::size_t asked = 0;
    const auto picked = pickCompleteCandidate(pending, anyRange(), [&](JreCandidate& entry) {
        ++asked;
        return entry.home != L"a\\";
    });
    EXPECT_EQ(picked->home, L"b\\");
    EXPECT_EQ(asked, 2u);
}

TEST(RegistryKeys, HomesWaitOnlyForClassicKeysAndOrdersWithoutTheJvm) {
    const RegistryRuntimeKey& classic = registryRuntimeKeys[1];
    const RegistryRuntimeKey& installer = registryRuntimeKeys[7];
    ASSERT_TRUE(classic.classic);
    ASSERT_FALSE(installer.classic);
    const std::vector<RegisteredNames> classicOnly = {{&classic, true, true, {L"1.8"}}, {&installer, true, false, {}}};
    const std::vector<RegisteredNames> withInstaller = {{&classic, true, true, {L"1.8"}},
                                                        {&installer, true, true, {L"17.0.9.9"}}};
    EXPECT_TRUE(homesCanWait(classicOnly, JvmType::Default));
    EXPECT_TRUE(homesCanWait(classicOnly, JvmType::Server));
    EXPECT_FALSE(homesCanWait(classicOnly, JvmType::FavorServer));
    EXPECT_FALSE(homesCanWait(withInstaller, JvmType::Default));
}

TEST(RegistryKeys, CandidatesByNameKeepTheRangeAndTheFavour) {
    RuntimeSourceFlags sources;
    VendorFlags vendors;
    applyJvmSource(L"favor_JDK", sources);
    applyVmProvider(L"", vendors);
    const std::vector<RegisteredNames> registered = {
        {&registryRuntimeKeys[0], true, true, {L"11.0.2", L"1.5"}},
        {&registryRuntimeKeys[1], true, true, {L"1.8.0_291"}},
    };
    JavaVersionRange range = anyRange();
    range.minimum = version(L"1.6");
    const std::vector<JreCandidate> found = candidatesByName(registered, range, sources, vendors);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].versionName, L"11.0.2");
    EXPECT_TRUE(found[0].favoured);
    EXPECT_EQ(found[0].key, &registryRuntimeKeys[0]);
    EXPECT_EQ(found[1].versionName, L"1.8.0_291");
    EXPECT_FALSE(found[1].favoured);
    EXPECT_EQ(compare(found[1].version, version(L"1.8.0_291")), 0);
    EXPECT_TRUE(found[1].home.empty());
}

}  // namespace
}  // namespace zelt
