// Where the launcher finds its Java runtime, seen through the JVM library it
// loads (the test runtime reports its own path) or the dialog it shows when
// nothing fits. Registry keys are created in the test prefix and removed
// after each test.
#include <gtest/gtest.h>

#include "registered_runtime_fixture.h"

namespace zelt::test {
namespace {

constexpr wchar_t javaSoftJre[] = L"Software\\JavaSoft\\JRE";
constexpr wchar_t javaSoftJdk[] = L"Software\\JavaSoft\\JDK";

class RuntimeSearchTest : public RegisteredRuntimeFixture {
protected:
    std::wstring serverLibraryOf(const std::wstring& home) const { return home + L"bin\\server\\jvm.dll"; }
    std::wstring clientLibraryOf(const std::wstring& home) const { return home + L"bin\\client\\jvm.dll"; }
};

TEST_F(RuntimeSearchTest, ConfiguredPathWithoutTheWantedJvmFallsThroughToTheOneBesideTheExe) {
    const std::wstring configured = app.installRuntime(L"configured", clientJvm);
    const std::wstring beside = app.installRuntime(L"jre", serverJvm);
    writeIni("JRE Path=configured\r\nJVM Type=server");
    EXPECT_EQ(loadedLibrary(), serverLibraryOf(beside));
    writeIni("JRE Path=configured");
    EXPECT_EQ(loadedLibrary(), clientLibraryOf(configured));
}

TEST_F(RuntimeSearchTest, ARuntimeInTheExesOwnFolderBeatsItsJreFolder) {
    app.installRuntime(L"jre");
    const std::wstring own = app.installRuntime(L"");
    writeIni("");
    EXPECT_EQ(loadedLibrary(), serverLibraryOf(own));
}

TEST_F(RuntimeSearchTest, TheRegistryBeatsJavaHomeAndJavaHomeNeedsJavaDll) {
    const std::wstring registered = app.installRuntime(L"registered");
    const std::wstring javaHome = app.installRuntime(L"javahome");
    writeIni("");
    {
        ScopedRegistryKey key(javaSoftJre);
        key.setString(L"1.8.0_291", L"JavaHome", registered);
        EXPECT_EQ(loadedLibrary({{L"JAVA_HOME", javaHome}}), serverLibraryOf(registered));
    }
    EXPECT_EQ(loadedLibrary({{L"JAVA_HOME", javaHome}}), serverLibraryOf(javaHome));
    // A JAVA_HOME folder holding a JVM but no bin\java.dll is no runtime.
    app.folder().writeFile(L"nojava\\bin\\server\\jvm.dll", "");
    expectRuntimeNotFound({{L"JAVA_HOME", app.folder().path(L"nojava")}});
}

struct Registered {
    const wchar_t* vendorKey;
    const wchar_t* version;
    const wchar_t* home;  // relative to the app folder; empty: an empty JavaHome
    std::wstring_view jvm = serverJvm;
    // The runtime lies in home's "jre" folder; JavaHome names home, as the
    // old JDK installers wrote it.
    bool inJreFolder = false;
};

struct RegistryCase {
    const char* name;
    std::vector<Registered> registered;
    std::string settings;
    const wchar_t* expectedHome;  // nullptr: the dialog
};

class RegistrySelection : public RuntimeSearchTest, public ::testing::WithParamInterface<RegistryCase> {};

TEST_P(RegistrySelection, PicksTheExpectedRuntime) {
    const RegistryCase& c = GetParam();
    std::vector<std::unique_ptr<ScopedRegistryKey>> keys;
    for (const Registered& runtime : c.registered) {
        std::wstring home;
        if (*runtime.home != L'\0') {
            const std::wstring folder(runtime.home);
            home = app.installRuntime(runtime.inJreFolder ? folder + L"\\jre" : folder, runtime.jvm);
            if (runtime.inJreFolder) home = app.folder().path(folder);
        }
        keys.push_back(std::make_unique<ScopedRegistryKey>(runtime.vendorKey));
        keys.back()->setString(runtime.version, L"JavaHome", home);
    }
    writeIni(c.settings);
    if (c.expectedHome == nullptr) {
        expectRuntimeNotFound();
        return;
    }
    const std::wstring library = loadedLibrary();
    EXPECT_EQ(library.rfind(app.folder().path(c.expectedHome) + L"\\bin\\", 0), 0u) << toUtf8(library);
    // With the start-up report every registered runtime is examined; without
    // it only as many as the choice needs. Both choose alike.
    EXPECT_EQ(loadedLibrary({{L"ZELT_DIAGNOSE", app.folder().path(L"startup-report.txt")}}), library);
}

INSTANTIATE_TEST_SUITE_P(
    Registry, RegistrySelection,
    ::testing::Values(
        RegistryCase{"FavoredJdkBeatsAHigherJre",
                     {{javaSoftJdk, L"1.8.0_291", L"jdk8"}, {javaSoftJre, L"11.0.2", L"jre11"}},
                     "JVM Source=favor_JDK",
                     L"jdk8"},
        RegistryCase{"WithAnyVendorTheHighestVersionWins",
                     {{javaSoftJdk, L"1.8.0_291", L"jdk8"}, {javaSoftJre, L"11.0.2", L"jre11"}},
                     "JVM Source=favor_JDK\r\nVM Provider=any",
                     L"jre11"},
        RegistryCase{"OnlyJreIgnoresTheJdkKeys",
                     {{javaSoftJdk, L"17", L"jdk17"}, {javaSoftJre, L"1.8", L"jre8"}},
                     "JVM Source=only_JRE",
                     L"jre8"},
        RegistryCase{"TheOldJdkKeyOfJavaSoftNamesTheFolderAboveTheJre",
                     {{L"Software\\JavaSoft\\Java Development Kit", L"1.6.0_45", L"jdk6", serverJvm, true}},
                     "",
                     L"jdk6\\jre"},
        RegistryCase{"TheJdkKeyOfJRockitNamesTheFolderAboveTheJre",
                     {{L"Software\\JRockit\\Java Development Kit", L"1.6.0_45", L"jrockit6", serverJvm, true}},
                     "VM Provider=jrockit",
                     L"jrockit6\\jre"},
        RegistryCase{"AnUnknownSourceSearchesNoKey", {{javaSoftJre, L"1.8", L"jre8"}}, "JVM Source=JRE", nullptr},
        RegistryCase{"BothSubkeysOfOneRuntimeAreCandidates",
                     {{javaSoftJre, L"1.8", L"plain18"}, {javaSoftJre, L"1.8.0_291", L"update291"}},
                     "",
                     L"update291"},
        RegistryCase{"PreferredVersionsInTheirOrder",
                     {{javaSoftJre, L"11.0.2", L"jre11"}, {javaSoftJre, L"1.8.0_291", L"jre8"}},
                     "Preferred versions=9;1.8",
                     L"jre8"},
        RegistryCase{"FavorServerTakesALowerVersionWithAServerJvm",
                     {{javaSoftJre, L"11.0.2", L"client11", clientJvm}, {javaSoftJre, L"1.8.0_291", L"server8"}},
                     "JVM Type=favor_server",
                     L"server8"},
        RegistryCase{"AnEmptyJavaHomeContributesNothing",
                     {{javaSoftJre, L"17", L""}, {javaSoftJre, L"1.8", L"jre8"}},
                     "",
                     L"jre8"},
        RegistryCase{"AHigherVersionWithoutTheWantedJvmIsPassedOver",
                     {{javaSoftJre, L"17", L"client17", clientJvm}, {javaSoftJre, L"1.8", L"server8"}},
                     "JVM Type=server",
                     L"server8"},
        RegistryCase{"APreferredVersionWithoutAHomeGivesWayToTheNextOfItsFamily",
                     {{javaSoftJre, L"11.0.2", L"jre11"},
                      {javaSoftJre, L"1.8.0_291", L""},
                      {javaSoftJre, L"1.8.0_201", L"jre8"}},
                     "Preferred versions=1.8",
                     L"jre8"},
        RegistryCase{"TheVersionRangeFilters",
                     {{javaSoftJre, L"17", L"jre17"}, {javaSoftJre, L"1.8.0_291", L"jre8"}},
                     "Minimum Version=1.8\r\nMaximum Version=1.8",
                     L"jre8"},
        RegistryCase{"AMissingMaximumAdmitsNoRegisteredRuntime", {{javaSoftJre, L"1.8", L"jre8"}}, "Maximum Version=",
                     nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RuntimeSearchTest, ARuntimeOnlyInTheOtherViewIsHandedToThePair) {
    const std::wstring other = app.installRuntime(L"other");
    ScopedRegistryKey key(javaSoftJre, sizeof(void*) == 8 ? RegistryView::Bits32 : RegistryView::Bits64);
    key.setString(L"1.8.0_291", L"JavaHome", other);

    writeIni("");
    expectRuntimeNotFound();

    writeIni("", "Pair Product=" + toUtf8(app.folder().path(L"MyApp32.exe")));
    Process process = app.launch(options());
    const auto box = process.waitForMessageBox();
    ASSERT_TRUE(box) << toUtf8(process.describe());
    // Handed over; this pair does not exist.
    EXPECT_EQ(box->messageText(), L"Windows exception: failed to start the paired launcher (errno = 2).\n");
    box->clickButton(IDOK);
    EXPECT_EQ(process.waitForExit(), failedLaunch);
}

// A runtime for Linux or macOS copied in as the application's own (a jlink
// image made on the build machine) holds no jvm.dll: the user is told what it
// is before being asked for a runtime, with or without the report, and the
// report says it under each step that looked there. A runtime found
// elsewhere starts as ever.
TEST_F(RuntimeSearchTest, ARuntimeForAnotherSystemIsNamedAsSuch) {
    const struct {
        const char* name;
        std::vector<std::pair<std::wstring, std::string>> files;
        std::wstring system;
        std::string evidence;
    } rows[] = {
        {"a jlink image for Linux",
         {{L"jre\\bin\\java", "\x7f" "ELF"}, {L"jre\\lib\\server\\libjvm.so", "\x7f" "ELF"},
          {L"jre\\release", "JAVA_VERSION=\"17.0.9\"\nOS_NAME=\"Linux\"\nOS_ARCH=\"x86_64\"\n"}},
         L"Linux", "lib\\server\\libjvm.so"},
        {"a runtime for macOS", {{L"jre\\lib\\server\\libjvm.dylib", "\xcf\xfa\xed\xfe"}}, L"macOS",
         "lib\\server\\libjvm.dylib"},
        {"only its release file tells", {{L"jre\\release", "JAVA_VERSION=\"21\"\nOS_NAME=\"Darwin\"\n"}}, L"macOS",
         "OS_NAME=\"Darwin\" in its release file"},
    };
    const std::wstring reportFile = app.folder().path(L"start.txt");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        removeTree(app.folder().path(L"jre"));
        for (const auto& [path, bytes] : row.files) app.folder().writeFile(path, bytes);
        writeIni("JRE Path=jre");
        for (const bool withReport : {false, true}) {
            Process process = app.launch(options(withReport ? Environment{startupReportAt(reportFile)} : Environment{}));
            const auto box = process.waitForMessageBox();
            ASSERT_TRUE(box) << toUtf8(process.describe());
            EXPECT_EQ(box->messageText(), L"The Java runtime in " + app.folder().path(L"jre\\") + L" is built for " +
                                              row.system +
                                              L", not for Windows, and cannot run here. Replace it with a runtime "
                                              L"for Windows.\n");
            box->clickButton(IDOK);
            const auto dialog = process.waitForCaption(L"JRE Not Found");
            ASSERT_TRUE(dialog) << toUtf8(process.describe());
            dialog->clickButton(IDCANCEL);
            EXPECT_EQ(process.waitForExit(), failedLaunch);
        }
        const std::vector<std::string> lines = startupReportLines(readBytes(reportFile));
        const std::string built =
            "    Built for " + toUtf8(row.system) + ", not for Windows (" + row.evidence + "): it has no jvm.dll to load";
        EXPECT_EQ(std::count(lines.begin(), lines.end(), built), 2) << "under JRE Path and beside the executable";
    }
    // The application goes on with a runtime for Windows found later on.
    const std::wstring javaHome = app.installRuntime(L"javahome");
    EXPECT_EQ(loadedLibrary({{L"JAVA_HOME", javaHome}}), serverLibraryOf(javaHome));
}

}  // namespace
}  // namespace zelt::test
