#include "jvm/command/plain/class_data_sharing.h"

#include <gtest/gtest.h>

namespace zelt {
namespace {

// A start on 17 that may share: everything ready, no archive yet.
SharingInputs ready(int feature = 17) {
    SharingInputs in;
    in.feature = feature;
    in.baseArchive = true;
    in.folderReady = true;
    return in;
}

TEST(ClassDataSharing, DecidesFromGenerationSettingsOptionsAndArchive) {
    const auto with = [](int feature, auto change) {
        SharingInputs in = ready(feature);
        change(in);
        return in;
    };
    const auto nothing = [](SharingInputs&) {};
    const auto complete = [](SharingInputs& in) { in.archive = SharingArchive::Complete; };
    const struct {
        SharingInputs in;
        SharingAction action;
        std::wstring_view why;
    } cases[] = {
        {with(17, nothing), SharingAction::Create, L"created at exit"},
        {with(17, complete), SharingAction::Use, L"used"},
        {with(21, nothing), SharingAction::Create, L"created at exit"},
        {with(21, complete), SharingAction::Use, L"used"},
        {with(13, nothing), SharingAction::Create, L"created at exit"},
        // A half-written or truncated file is written again, never mapped.
        {with(17, [](SharingInputs& in) { in.archive = SharingArchive::Unrecorded; }), SharingAction::Create,
         L"created at exit (the one there was not as written)"},
        {with(12, complete), SharingAction::None, L"off: generation 12 has no archive of an application's classes"},
        {with(8, nothing), SharingAction::None, L"off: generation 8 has no archive of an application's classes"},
        {with(0, complete), SharingAction::None, L"off: the runtime's release file does not say its generation"},
        {with(17, [](SharingInputs& in) { in.switchedOff = true; in.archive = SharingArchive::Complete; }),
         SharingAction::None, L"off: \"Class Data Sharing\" is no"},
        {with(21, [](SharingInputs& in) { in.userOption = L"-Xshare:off"; in.archive = SharingArchive::Complete; }),
         SharingAction::None, L"left to the options: -Xshare:off"},
        {with(17, [](SharingInputs& in) { in.elevatedStart = true; in.archive = SharingArchive::Complete; }),
         SharingAction::None, L"off in an elevated start: the archive folder is the user's to write"},
        {with(17, [](SharingInputs& in) { in.baseArchive = false; }), SharingAction::None,
         L"off: the runtime has no archive of its own (bin\\server\\classes.jsa)"},
        {with(17, [](SharingInputs& in) { in.folderReady = false; }), SharingAction::None,
         L"off: the archive folder cannot be written"},
        // Only the writing is held back by these: a complete archive is used.
        {with(17, [](SharingInputs& in) { in.otherCreator = true; }), SharingAction::None,
         L"left alone: another start is writing it"},
        {with(17, [](SharingInputs& in) { in.otherCreator = true; in.archive = SharingArchive::Complete; }),
         SharingAction::Use, L"used"},
        {with(17, [](SharingInputs& in) { in.dumpObstacle = L"-javaagent:a.jar"; }), SharingAction::None,
         L"not written: the VM writes none with -javaagent:a.jar"},
        {with(17, [](SharingInputs& in) { in.dumpObstacle = L"-agentlib:jdwp"; in.archive = SharingArchive::Complete; }),
         SharingAction::Use, L"used"},
        {with(21, [](SharingInputs& in) { in.folderOnClassPath = true; }), SharingAction::None,
         L"not written: the class path holds a folder"},
    };
    for (const auto& c : cases) {
        const SharingDecision decision = decideClassDataSharing(c.in);
        EXPECT_EQ(decision.action, c.action) << c.in.feature << " " << ::testing::PrintToString(c.why);
        EXPECT_EQ(decision.why, c.why) << c.in.feature;
    }
}

TEST(ClassDataSharing, OptionsAreTheOnesEachGenerationAccepts) {
    const std::wstring archive = L"C:\\Users\\u\\AppData\\Local\\a.jsa";
    const SharingDecision use{SharingAction::Use, L""};
    const SharingDecision create{SharingAction::Create, L""};
    const SharingDecision none{SharingAction::None, L""};
    EXPECT_EQ(classDataSharingOptions(use, 17, archive),
              (TextList{L"-Xlog:cds*=off", L"-XX:SharedArchiveFile=" + archive}));
    EXPECT_EQ(classDataSharingOptions(use, 21, archive),
              (TextList{L"-Xlog:cds*=off", L"-XX:SharedArchiveFile=" + archive}));
    // 17 refuses -XX:+AutoCreateSharedArchive as an unrecognized option.
    EXPECT_EQ(classDataSharingOptions(create, 18, archive),
              (TextList{L"-Xlog:cds*=off", L"-XX:ArchiveClassesAtExit=" + archive}));
    EXPECT_EQ(classDataSharingOptions(create, 19, archive),
              (TextList{L"-Xlog:cds*=off", L"-XX:+AutoCreateSharedArchive", L"-XX:SharedArchiveFile=" + archive}));
    EXPECT_TRUE(classDataSharingOptions(none, 21, archive).empty());
}

TEST(ClassDataSharing, KnowsTheOptionsThatSettleOrHinderIt) {
    for (const wchar_t* option :
         {L"-Xshare:off", L"-Xshare:auto", L"-XX:SharedArchiveFile=x.jsa", L"-XX:ArchiveClassesAtExit=x.jsa",
          L"-XX:+AutoCreateSharedArchive", L"-XX:-AutoCreateSharedArchive", L"-XX:AOTCache=a.aot",
          L"-XX:AOTCacheOutput=a.aot", L"-XX:VMOptionsFile=o.txt", L"-Djava.system.class.loader=L",
          L"-XX:SharedClassListFile=l", L"-XX:DumpLoadedClassList=l"}) {
        EXPECT_TRUE(choosesSharing(option)) << option;
    }
    for (const wchar_t* option : {L"-Xmx1g", L"-Dshare=off", L"-XX:+UseG1GC", L"-Xlog:gc", L"-javaagent:a.jar"}) {
        EXPECT_FALSE(choosesSharing(option)) << option;
    }
    for (const wchar_t* option : {L"-javaagent:a.jar", L"-agentlib:jdwp=transport=dt_socket", L"-agentpath:C:\\a.dll",
                                  L"-Xrunhprof", L"-XX:StartFlightRecording=duration=30s"}) {
        EXPECT_TRUE(hindersArchiveWriting(option)) << option;
    }
    EXPECT_FALSE(hindersArchiveWriting(L"-Dagent=-javaagent:x"));
}

TEST(ClassDataSharing, ArchiveNameFollowsWhatMakesTheArchiveValid) {
    const std::wstring name = sharingArchiveName(L"C:\\jdk17\n17.0.15\nC:\\App\\app.jar;\n1234 5678");
    EXPECT_EQ(name.size(), 20u);
    EXPECT_EQ(name.substr(16), L".jsa");
    EXPECT_EQ(name.find_first_not_of(L"0123456789abcdef"), 16u);
    EXPECT_EQ(name, sharingArchiveName(L"C:\\jdk17\n17.0.15\nC:\\App\\app.jar;\n1234 5678"));
    // A jar's time moved by one, another runtime: another archive.
    EXPECT_NE(name, sharingArchiveName(L"C:\\jdk17\n17.0.15\nC:\\App\\app.jar;\n1234 5679"));
    EXPECT_NE(name, sharingArchiveName(L"C:\\jdk21\n17.0.15\nC:\\App\\app.jar;\n1234 5678"));
    // The known values pin the hash across builds (its start, its prime and
    // the order of each code unit's bytes, beyond ASCII too): a change would
    // orphan every archive users have.
    EXPECT_EQ(sharingArchiveName(L""), L"cbf29ce484222325.jsa");
    EXPECT_EQ(name, L"46567c10248e5b1e.jsa");
    EXPECT_EQ(sharingArchiveName(L"\u00e9\u20ac"), L"a76347efd8ebad60.jsa");
}

}  // namespace
}  // namespace zelt
