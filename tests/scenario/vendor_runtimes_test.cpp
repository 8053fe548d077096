// The runtimes that today's installers register under their own vendor keys,
// the "Registry Search" switch that hides them, a runtime registered twice,
// and the start-up report (ZELT_DIAGNOSE) that tells why a runtime was
// chosen. Registry keys are created in the test prefix and removed after
// each test.
#include <gtest/gtest.h>

#include <algorithm>

#include "registered_runtime_fixture.h"

namespace zelt::test {
namespace {

constexpr int detailsLink = 207;
constexpr RegistryView otherView = sizeof(void*) == 8 ? RegistryView::Bits32 : RegistryView::Bits64;

// One runtime registered the way an installer does it.
struct Registration {
    const wchar_t* vendorKey;  // under HKEY_LOCAL_MACHINE, without the final "\"
    const wchar_t* subkey;     // the version subkey and what lies below it
    const wchar_t* value;      // the value that names the folder
    const wchar_t* home;       // relative to the app folder
    const char* release = nullptr;  // the runtime's release file, if any
    bool compiler = false;          // bin\javac.exe: a JDK by its contents
    std::wstring_view jvm = serverJvm;
};

class VendorRuntimeTest : public RegisteredRuntimeFixture {
protected:
    // Installs the runtime and registers it in the view; the key goes with the test.
    std::wstring registerRuntime(const Registration& r, RegistryView view = RegistryView::Default) {
        const std::wstring home = app.installRuntime(r.home, r.jvm);
        if (r.release != nullptr) app.folder().writeFile(std::wstring(r.home) + L"\\release", r.release);
        if (r.compiler) app.folder().writeFile(std::wstring(r.home) + L"\\bin\\javac.exe", "");
        keys.push_back(std::make_unique<ScopedRegistryKey>(r.vendorKey, view));
        keys.back()->setString(r.subkey, r.value, home);
        return home;
    }

    // The runtime folder whose JVM library the launcher ran, with its "\".
    std::wstring loadedHome(Environment environment = {}) {
        const std::wstring library = loadedLibrary(std::move(environment));
        const std::size_t bin = library.rfind(L"\\bin\\");
        return bin == std::wstring::npos ? library : library.substr(0, bin + 1);
    }

    // Runs with ZELT_DIAGNOSE naming a file in the app folder and returns
    // the report's lines (the launch may end either way).
    std::vector<std::string> reportLines() {
        const std::wstring path = app.folder().path(L"diagnose.txt");
        Process process = app.launch(options({{L"ZELT_DIAGNOSE", path}}));
        if (const auto dialog = process.waitForCaption(L"JRE Not Found", std::chrono::seconds(5))) {
            dialog->clickButton(IDCANCEL);
        }
        process.waitForExit();
        return linesOf(app.folder().readFile(L"diagnose.txt"));
    }

    static std::vector<std::string> linesOf(const std::optional<std::string>& text) { return startupReportLines(text); }

    // The app folder's path as UTF-8, as the report spells it.
    std::string folder(std::wstring_view relative) const { return toUtf8(app.folder().path(relative)); }

    std::vector<std::unique_ptr<ScopedRegistryKey>> keys;
};

// One table for the layouts of today's installers: each is found in this
// launcher's registry view, and in the other view only for a Pair Product.
class VendorLayout : public VendorRuntimeTest, public ::testing::WithParamInterface<Registration> {};

TEST_P(VendorLayout, IsFoundInBothViews) {
    const std::wstring home = registerRuntime(GetParam());
    writeIni("");
    EXPECT_EQ(loadedHome(), home);

    keys.clear();
    registerRuntime(GetParam(), otherView);
    writeIni("", "Pair Product=" + toUtf8(app.folder().path(L"MyApp32.exe")));
    Process process = app.launch(options());
    const auto box = process.waitForMessageBox();
    ASSERT_TRUE(box) << toUtf8(process.describe());
    // Handed over; this pair does not exist.
    EXPECT_EQ(box->messageText(), L"Windows exception: failed to start the paired launcher (errno = 2).\n");
    box->clickButton(IDOK);
    EXPECT_EQ(process.waitForExit(), failedLaunch);
}

INSTANTIATE_TEST_SUITE_P(
    Installers, VendorLayout,
    ::testing::Values(
        Registration{L"Software\\Eclipse Adoptium\\JDK", L"17.0.9.9\\hotspot\\MSI", L"Path", L"temurin17"},
        Registration{L"Software\\Eclipse Adoptium\\JRE", L"21.0.1.12\\hotspot\\MSI", L"Path", L"temurin21jre"},
        Registration{L"Software\\Eclipse Foundation\\JDK", L"11.0.12.7\\hotspot\\MSI", L"Path", L"temurin11"},
        Registration{L"Software\\AdoptOpenJDK\\JDK", L"8.0.292.10\\hotspot\\MSI", L"Path", L"adopt8"},
        Registration{L"Software\\AdoptOpenJDK\\JRE", L"11.0.11.9\\openj9\\MSI", L"Path", L"adopt11j9"},
        Registration{L"Software\\Microsoft\\JDK", L"17.0.9.8\\hotspot\\MSI", L"Path", L"microsoft17"},
        Registration{L"Software\\Azul Systems\\Zulu", L"zulu-17", L"InstallationPath", L"zulu17",
                     "JAVA_VERSION=\"17.0.9\"\n"},
        Registration{L"Software\\BellSoft\\Liberica", L"jdk-21", L"InstallationPath", L"liberica21",
                     "JAVA_VERSION=\"21.0.1\"\n", true}),
    [](const auto& info) {
        std::string name;
        for (const wchar_t c : std::wstring(info.param.home)) name += static_cast<char>(c);
        return name;
    });

const Registration javaSoft17{L"Software\\JavaSoft\\JDK", L"17", L"JavaHome", L"jdk17"};
const Registration temurin17{L"Software\\Eclipse Adoptium\\JDK", L"17.0.9.9\\hotspot\\MSI", L"Path", L"temurin17",
                             "JAVA_VERSION=\"17.0.9\"\n"};
const Registration zulu11{L"Software\\Azul Systems\\Zulu", L"zulu-11", L"InstallationPath", L"zulu11",
                          "JAVA_VERSION=\"11.0.21\"\n"};

TEST_F(VendorRuntimeTest, ClassicRegistrySearchSeesOnlyTheSevenKeys) {
    const std::wstring temurin = registerRuntime(temurin17);
    writeIni("Registry Search=classic");
    expectRuntimeNotFound();
    writeIni("Registry Search=Classic");  // only the exact word switches
    EXPECT_EQ(loadedHome(), temurin);
}

TEST_F(VendorRuntimeTest, TheReleaseFileGivesTheVersion) {
    const std::wstring zulu = registerRuntime(zulu11);
    const std::wstring temurin = registerRuntime(temurin17);
    // The key names zulu-11 and 17.0.9.9 say 11 and 17.0.9.9; the release
    // files say 11.0.21 and 17.0.9, and they count.
    writeIni("Preferred versions=11.0.21");
    EXPECT_EQ(loadedHome(), zulu);
    writeIni("Minimum Version=17\r\nMaximum Version=17.0.9");
    EXPECT_EQ(loadedHome(), temurin);
}

TEST_F(VendorRuntimeTest, ARuntimeRegisteredTwiceCountsOnce) {
    const std::wstring home = registerRuntime(javaSoft17);
    // The installer's own key names the same folder in other letters.
    keys.push_back(std::make_unique<ScopedRegistryKey>(L"Software\\Eclipse Adoptium\\JDK"));
    std::wstring upper = home;
    for (wchar_t& c : upper) c = static_cast<wchar_t>(towupper(c));
    keys.back()->setString(L"17.0.9.9\\hotspot\\MSI", L"Path", upper);
    writeIni("");
    const std::vector<std::string> lines = reportLines();
    EXPECT_TRUE(containsLine(lines, "17.0.9.9 -> " + toUtf8(upper) + " (version 17.0.9.9): counted once"));
    EXPECT_TRUE(containsLine(lines, "      1. 17.0 " + folder(L"jdk17") + "\\ (favoured)"));
    EXPECT_FALSE(containsLine(lines, "      2. "));
    EXPECT_TRUE(containsLine(lines, "JVM library chosen: " + folder(L"jdk17") + "\\bin\\server\\jvm.dll"));
}

// AdoptOpenJDK registered a HotSpot and an OpenJ9 runtime under one release's
// subkey: the key is listed once, with both runtimes of the release, and a
// release of one JVM gets no line for the other.
TEST_F(VendorRuntimeTest, AVendorKeyWithTwoJvmsIsListedOnceWithBoth) {
    const std::wstring hotspot =
        registerRuntime({L"Software\\AdoptOpenJDK\\JDK", L"11.0.11.9\\hotspot\\MSI", L"Path", L"adopt11",
                         "JAVA_VERSION=\"11.0.11\"\n"});
    const std::wstring openj9 =
        registerRuntime({L"Software\\AdoptOpenJDK\\JDK", L"11.0.11.9\\openj9\\MSI", L"Path", L"adopt11j9",
                         "JAVA_VERSION=\"11.0.11\"\n"});
    registerRuntime({L"Software\\AdoptOpenJDK\\JDK", L"8.0.292.10\\hotspot\\MSI", L"Path", L"adopt8"});
    writeIni("");
    const std::vector<std::string> lines = reportLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "    Software\\AdoptOpenJDK\\JDK\\:"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "    Software\\AdoptOpenJDK\\JRE\\: no such key"), 1);
    EXPECT_TRUE(containsLine(lines, "      11.0.11.9\\hotspot\\MSI -> " + toUtf8(hotspot) + " (version 11.0.11): candidate"));
    EXPECT_TRUE(containsLine(lines, "      11.0.11.9\\openj9\\MSI -> " + toUtf8(openj9) + " (version 11.0.11): candidate"));
    EXPECT_TRUE(containsLine(lines, "      8.0.292.10\\hotspot\\MSI -> "));
    EXPECT_FALSE(containsLine(lines, "8.0.292.10 ("));
    EXPECT_TRUE(containsLine(lines, " from Software\\AdoptOpenJDK\\JDK\\11.0.11.9\\hotspot\\MSI"));
}

TEST_F(VendorRuntimeTest, ZeltDiagnoseOneWritesBesideThePerUserSettings) {
    const std::wstring home = registerRuntime(zulu11);
    app.folder().writeIni("[Product Information]\r\nProduct Name=Zelt Test\r\nProduct Code=C1\r\n"
                          "[Java Runtime Environment]\r\nMain Class=zelt.test.Report\r\nMaximum Version=any\r\n"
                          "[Class Path]\r\nClass Path=app.jar\r\n");
    EXPECT_EQ(loadedHome({{L"ZELT_DIAGNOSE", L"1"}, {L"APPDATA", app.folder().path(L"appdata")}}), home);
    const std::vector<std::string> lines =
        linesOf(app.folder().readFile(L"appdata\\Zelt Test\\C1\\MyApp-report.txt"));
    EXPECT_TRUE(containsLine(lines, "Per-user settings file: " + folder(L"appdata\\Zelt Test\\C1\\MyApp.ini") +
                                        " (not present)"));
    EXPECT_TRUE(containsLine(lines, "JVM library chosen: " + toUtf8(home) + "bin\\server\\jvm.dll"));
}

// The report: for each situation, the lines that explain the outcome.
struct ReportCase {
    const char* name;
    std::vector<Registration> registered;
    std::string settings;
    std::vector<std::string> expectedLines;  // "@" stands for the app folder
};

class ReportSituation : public VendorRuntimeTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ReportSituation, ExplainsTheOutcome) {
    for (const Registration& r : GetParam().registered) registerRuntime(r);
    writeIni(GetParam().settings);
    const std::vector<std::string> lines = reportLines();
    const std::string base = folder(L"");
    for (std::string expected : GetParam().expectedLines) {
        if (const std::size_t at = expected.find('@'); at != std::string::npos) expected.replace(at, 1, base);
        EXPECT_TRUE(containsLine(lines, expected));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Report, ReportSituation,
    ::testing::Values(
        ReportCase{"TheHighestVersionIsTaken",
                   {javaSoft17, zulu11},
                   "",
                   {"Settings file: @MyApp.ini", "  JVM Source: JDK keys searched, JRE keys searched",
                    "      zulu-11 -> @zulu11\\ (version 11.0.21): candidate",
                    "      1. 17.0 @jdk17\\ (favoured) (server JVM) from Software\\JavaSoft\\JDK\\17",
                    "    Taken: 17.0 @jdk17\\", ", the first in order", "JVM library chosen: @jdk17\\bin\\server\\jvm.dll",
                    "VM options handed to the VM (1):", "  -Djava.class.path= (class path of 1 entry)",
                    "Main class zelt.test.Report: found",
                    "Times of the phases:", "  runtime search: "}},
        ReportCase{"APreferredVersionWins",
                   {javaSoft17, zulu11},
                   "Preferred versions=11",
                   {"  Preferred versions: \"11\"", "the first that the preferred version \"11\" names"}},
        ReportCase{"AVersionOutsideTheRange",
                   {javaSoft17},
                   "Maximum Version=11",
                   {"  Version range: minimum none, maximum 11.65535", "      17 (version 17.0): passed over: version outside the range",
                    "No runtime found: the user is asked"}},
        ReportCase{"NoUpperBound",
                   {javaSoft17},
                   "Minimum Version=11\r\nMaximum Version=any",
                   {"  Version range: minimum 11.0, maximum any (no upper bound)"}},
        ReportCase{"AnImpossibleRange",
                   {javaSoft17},
                   "Minimum Version=17\r\nMaximum Version=11",
                   {"  Version range: minimum 17.0, maximum 11.65535 (impossible: the minimum is above the maximum, so no "
                    "registered runtime is admitted)",
                    "No runtime found: the user is asked"}},
        ReportCase{"NoJvmLibraryOfTheType",
                   {{L"Software\\JavaSoft\\JRE", L"1.8.0_291", L"JavaHome", L"client8", nullptr, false, clientJvm}},
                   "JVM Type=server",
                   {"  JVM Type: server (only the server VM)",
                    "      1.8.0_291 -> @client8\\ (version 1.8.0.291): passed over: no JVM library of the wanted type"}},
        ReportCase{"AJdkWhenOnlyJresAreSearched",
                   {{L"Software\\BellSoft\\Liberica", L"jdk-21", L"InstallationPath", L"liberica21",
                     "JAVA_VERSION=\"21.0.1\"\n", true}},
                   "JVM Source=only_JRE",
                   {"    Software\\JavaSoft\\JDK\\: not searched: its kind (JDK or JRE) is not searched by \"JVM Source\"",
                    "      jdk-21 -> @liberica21\\ (version 21.0.1): passed over: its kind (JDK or JRE) is not searched"}},
        ReportCase{"AnotherVendor",
                   {javaSoft17},
                   "VM Provider=ibm",
                   {"    Software\\JavaSoft\\JDK\\: not searched: its vendor is not searched by \"VM Provider\"",
                    "    Software\\IBM\\Java2 Runtime Environment\\: no such key"}},
        ReportCase{"TheClassicSwitch",
                   {temurin17},
                   "Registry Search=classic",
                   {"  Registry Search: classic",
                    "    Software\\Eclipse Adoptium\\JDK\\: not searched: \"Registry Search\" is classic"}},
        ReportCase{"NothingBesideTheExeAndNoPair",
                   {},
                   "JRE Path=missing",
                   {"1. Configured runtime folder (JRE Path): @missing", "    No JVM library for JVM Type default",
                    "    @bin\\java.dll: missing", "  The 32-bit registry view: not searched (no Pair Product)",
                    "4. JAVA_HOME: (not set)"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A VM that is not created is the report's last word; the user's message
// comes after the report is written.
TEST_F(VendorRuntimeTest, TheReportTellsWhyTheVmWasNotCreated) {
    app.installRuntime(L"jre");
    writeIni("Virtual Machine Parameters=-Dzelt.test.createResult=-6 -XX:+NoSuchFlag");
    const std::wstring path = app.folder().path(L"diagnose.txt");
    Process process = app.launch(options({{L"ZELT_DIAGNOSE", path}}));
    const auto box = process.waitForMessageBox();
    ASSERT_TRUE(box) << toUtf8(process.describe());
    EXPECT_EQ(box->messageText(), L"JNI exception: failed to create the Java VM\nReason: invalid arguments.\n"
                                  L"\nUnrecognized VM option 'NoSuchFlag'\n");
    const std::vector<std::string> lines = linesOf(app.folder().readFile(L"diagnose.txt"));
    box->clickButton(IDOK);
    EXPECT_EQ(process.waitForExit(), failedLaunch);
    EXPECT_TRUE(containsLine(lines, "JVM library chosen: " + folder(L"jre\\bin\\server\\jvm.dll")));
    EXPECT_TRUE(containsLine(lines, "  -Dzelt.test.createResult=-6"));
    EXPECT_TRUE(containsLine(lines, "VM creation: invalid arguments"));
    EXPECT_TRUE(containsLine(lines, "VM said: Unrecognized VM option 'NoSuchFlag'"));
    EXPECT_TRUE(containsLine(lines, "  creating the VM: "));
}

// A report that cannot be written costs the launch nothing: no message, and
// the program runs.
TEST_F(VendorRuntimeTest, AReportThatCannotBeWrittenChangesNothing) {
    app.installRuntime(L"jre");
    writeIni("");
    app.folder().makeFolder(L"taken.txt");
    for (const wchar_t* path : {L"taken.txt", L"app.jar\\report.txt"}) {
        SCOPED_TRACE(toUtf8(path));
        const JavaRun run = app.run(options({{L"ZELT_DIAGNOSE", app.folder().path(path)}}));
        EXPECT_EQ(run.exitCode, 0u);
        EXPECT_EQ(run.report.value("main.class"), "zelt/test/Report");
    }
    EXPECT_EQ(app.folder().readFile(L"app.jar"), "PK");
}

TEST_F(VendorRuntimeTest, TheDialogsDetailsLinkWritesTheReport) {
    app.folder().writeIni("[Product Information]\r\nProduct Name=Zelt Test\r\nProduct Code=C1\r\n"
                          "[Java Runtime Environment]\r\n"
                          "Main Class=zelt.test.Report\r\n[Class Path]\r\nClass Path=app.jar\r\n");
    // The per-user settings file, and the report beside it, under the app
    // folder. The shell then opens the report; this Wine prefix has no text
    // editor to show it, so only the file is looked at.
    Process process = app.launch(options({{L"APPDATA", app.folder().path(L"appdata")}}));
    const auto dialog = process.waitForCaption(L"JRE Not Found");
    ASSERT_TRUE(dialog) << toUtf8(process.describe());
    const auto link = dialog->control(detailsLink);
    ASSERT_TRUE(link) << dialog->describe();
    EXPECT_EQ(link->text, L"Details");
    const Window linkWindow(link->handle);
    linkWindow.postMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    linkWindow.postMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    const std::wstring report = L"appdata\\Zelt Test\\C1\\MyApp-report.txt";
    EXPECT_TRUE(waitUntil([&] { return app.folder().exists(report); }));
    const std::vector<std::string> lines = linesOf(app.folder().readFile(report));
    EXPECT_TRUE(containsLine(lines, "No runtime found: the user is asked"));
    EXPECT_TRUE(containsLine(lines, "  Version range: minimum none, maximum 0.0.0.0 (admits no registered runtime"));
    dialog->clickButton(IDCANCEL);
    EXPECT_EQ(process.waitForExit(), failedLaunch);
}

}  // namespace
}  // namespace zelt::test
