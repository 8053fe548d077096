// Every kind of program that java starts, on the runtime generations whose
// launcher support class decides what starts: each one starts under the
// launcher and gets its arguments, and a missing or wrong main still gets
// the launcher's message rather than the support class's silent exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "harness.h"
#include "jar_file.h"
#include "java_app.h"

namespace zelt::test {
namespace {

constexpr std::uint32_t failedLaunch = 0xFFFFFFFFu;
const std::wstring noMainMethod = L"No main method found in specified class.\n";

class JavaProgramsTest : public ::testing::Test {
protected:
    JavaProgramsTest() {
        app.installRuntime(L"rt");
        app.folder().writeFile(L"app.jar", "PK");
    }

    // The runtime plays the generation its release file names (none: as
    // before generations mattered).
    void playGeneration(int feature) {
        const std::string version = feature == 8 ? "1.8.0_402" : std::to_string(feature) + ".0.1";
        if (feature != 0) app.folder().writeFile(L"rt\\release", "IMPLEMENTOR=\"Zelt\"\nJAVA_VERSION=\"" + version + "\"\n");
    }

    // The message box's text (empty without one) once the launch has ended.
    std::wstring messageOfLaunch(std::optional<std::uint32_t>& exitCode) {
        Process process = app.launch({.arguments = L"one two"});
        std::wstring text;
        if (auto box = process.waitForMessageBox()) {
            text = box->messageText();
            box->clickButton(IDOK);
        }
        exitCode = process.waitForExit();
        return text;
    }

    JavaApp app;
};

std::string ini(std::string_view mainClass, std::string_view parameters, std::string_view more = {}) {
    return "[Java Runtime Environment]\r\nJRE Path=rt\r\nMain Class=" + std::string(mainClass) +
           "\r\nVirtual Machine Parameters=" + std::string(parameters) + "\r\n" + std::string(more) +
           "[Class Path]\r\nClass Path=app.jar\r\n";
}

TEST_F(JavaProgramsTest, EachKindOfMainStartsWhereJavaStartsIt) {
    const struct {
        int generation;
        const char* mainClass;
        const char* parameters;
        const char* form;  // how main was called; null: our message and no main
        bool instance;
        bool withArguments;
    } cases[] = {
        {8, "zelt.test.Report", "", "static", false, true},
        {8, "zelt.test.FxApp", "", "fx", false, true},
        {17, "zelt.test.FxApp", "", "fx", false, true},
        {0, "zelt.test.FxApp", "", nullptr, false, false},
        {17, "zelt.test.InstanceMain", "", nullptr, false, false},
        {21, "zelt.test.InstanceMain", "", nullptr, false, false},
        {21, "zelt.test.InstanceMain", "--enable-preview", "instance", true, true},
        {21, "zelt.test.StaticNoArgMain", "--enable-preview", "static-noargs", false, false},
        {23, "zelt.test.InstanceNoArgMain", "--enable-preview", "instance-noargs", true, false},
        {24, "zelt.test.InstanceNoArgMain", "", nullptr, false, false},
        {25, "zelt.test.Report", "", "static", false, true},
        {25, "zelt.test.InstanceMain", "", "instance", true, true},
        {25, "zelt.test.StaticNoArgMain", "", "static-noargs", false, false},
        {25, "zelt.test.InstanceNoArgMain", "", "instance-noargs", true, false},
        // The support class would refuse these with System.exit(1).
        {25, "zelt.test.InstanceNoConstructor", "", nullptr, false, false},
        {25, "zelt.test.NoMain", "", nullptr, false, false},
        {0, "zelt.test.InstanceMain", "", nullptr, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.generation) + " " + c.mainClass + " " + c.parameters);
        app.folder().writeFile(L"rt\\release", "");
        playGeneration(c.generation);
        app.folder().writeIni(ini(c.mainClass, c.parameters));
        if (c.form == nullptr) {
            std::optional<std::uint32_t> exitCode;
            EXPECT_EQ(messageOfLaunch(exitCode), noMainMethod);
            EXPECT_EQ(exitCode, failedLaunch);
            EXPECT_FALSE(app.report().has("helper.aborted")) << "the support class never saw it";
            continue;
        }
        const JavaRun run = app.run({.arguments = L"one two"});
        EXPECT_EQ(run.exitCode, 0u);
        EXPECT_EQ(run.report.value("main.instance"), c.instance ? "1" : "0");
        if (c.withArguments) {
            EXPECT_EQ(run.report.arguments(), (std::vector<std::u16string>{u"one", u"two"}));
        } else {
            EXPECT_TRUE(run.report.has("arg.none"));
        }
        if (c.generation != 0) {
            EXPECT_EQ(run.report.value("helper.mainForm"), c.form);
        }
        if (std::string_view(c.form) == "fx") {
            EXPECT_EQ(run.report.value("fx.application"), "zelt/test/FxApp");
        }
        EXPECT_FALSE(run.report.has("destroy.abandoned"));
    }
}

TEST_F(JavaProgramsTest, AMissingClassIsOursToReportOnEveryGeneration) {
    for (const int generation : {8, 21, 25}) {
        SCOPED_TRACE(generation);
        playGeneration(generation);
        app.folder().writeIni(ini("com.example.Missing", ""));
        std::optional<std::uint32_t> exitCode;
        EXPECT_EQ(messageOfLaunch(exitCode), L"Could not find the main class com/example/Missing.\n");
        EXPECT_EQ(exitCode, failedLaunch);
    }
}

TEST_F(JavaProgramsTest, AMainJarStartsAsJavaDashJarStartsIt) {
    const std::string manifest[] = {"Manifest-Version: 1.0", "Main-Class: zelt.test.Report ",
                                    "Add-Opens: java.base/java.lang", "Launcher-Agent-Class: app.Agent"};
    app.folder().writeFile(L"main.jar", jarWithManifest({std::begin(manifest), std::end(manifest)}, {}));
    const std::string jar = toUtf8(app.folder().path(L"main.jar"));
    for (const int generation : {8, 17}) {
        SCOPED_TRACE(generation);
        playGeneration(generation);
        app.folder().writeIni("[Java Runtime Environment]\r\nJRE Path=rt\r\nMain Jar=main.jar\r\n"
                              "[Class Path]\r\nClass Path=app.jar\r\n");
        const JavaRun run = app.run({.arguments = L"one two"});
        ASSERT_EQ(run.exitCode, 0u);
        EXPECT_EQ(run.report.options().at(0).text,
                  "-Djava.class.path=" + jar + ";" + toUtf8(app.folder().path(L"app.jar")) + ";");
        EXPECT_EQ(run.report.number("helper.mode"), 2);
        EXPECT_EQ(run.report.units("helper.name"), u16(app.folder().path(L"main.jar")));
        EXPECT_EQ(run.report.value("main.class"), "zelt/test/Report");
        EXPECT_EQ(run.report.arguments(), (std::vector<std::u16string>{u"one", u"two"}));
        // Java 9 and later put the manifest's module attributes in effect.
        EXPECT_EQ(run.report.has("helper.jar.Add-Opens"), generation >= 9);
        EXPECT_EQ(run.report.has("helper.jar.Launcher-Agent-Class"), generation >= 9);
    }

    // "Main Class" wins; the main jar still comes first.
    app.folder().writeIni("[Java Runtime Environment]\r\nJRE Path=rt\r\nMain Jar=main.jar\r\n"
                          "Main Class=zelt.test.ReportOnly\r\n[Class Path]\r\nClass Path=app.jar\r\n");
    const JavaRun named = app.run();
    ASSERT_EQ(named.exitCode, 0u);
    EXPECT_EQ(named.report.number("helper.mode"), 1);
    EXPECT_EQ(named.report.value("main.class"), "zelt/test/ReportOnly");
    EXPECT_EQ(named.report.options().at(0).text.rfind("-Djava.class.path=" + jar + ";", 0), 0u);
}

// Bytes padded after a jar's end record (some build tools and signing
// services add them) keep it a jar that Java reads: as the main jar and on
// the class path.
TEST_F(JavaProgramsTest, AJarPaddedAfterItsEndRecordStartsAsUnderJava) {
    const std::string padding(700, '\0');
    app.folder().writeFile(L"main.jar", jarWithManifest({"Main-Class: com.example.App"}, {"com/example/App"}) + padding);
    app.folder().writeFile(L"lib.jar", jarWithEntries({"com/example/Lib.class"}) + "padding");
    playGeneration(17);
    const struct {
        const char* settings;
        const wchar_t* jar;
        const char* mainClass;
    } cases[] = {
        {"Main Jar=main.jar\r\n", L"main.jar", "com/example/App"},
        {"Main Class=com.example.Lib\r\n[Class Path]\r\nClass Path=lib.jar\r\n", L"lib.jar", "com/example/Lib"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        app.folder().writeIni(std::string("[Java Runtime Environment]\r\nJRE Path=rt\r\n") + c.settings);
        const JavaRun run = app.run();
        ASSERT_EQ(run.exitCode, 0u);
        EXPECT_EQ(run.report.bytes("archive.class"), c.mainClass);
        EXPECT_EQ(run.report.bytes("archive.path"), toUtf8(app.folder().path(c.jar)));
    }
}

TEST_F(JavaProgramsTest, TheExecutableItselfIsTheMainJarInEveryLayout) {
    const std::string exe = *app.folder().readFile(L"MyApp.exe");
    const std::vector<JarEntry> entries{{"META-INF/MANIFEST.MF", "Main-Class: zelt.test.ReportInt\r\n", true}};
    const std::string layouts[] = {
        exe + jarWith(entries),                                              // offsets from the jar's start
        exe + jarWith(entries, static_cast<std::uint32_t>(exe.size())),      // from the file's first byte
        // Padded, as Java reads it: where the offsets count from the jar's
        // start, a local header stands there.
        exe + jarWith(entries) + std::string(64, '\0'),
    };
    playGeneration(17);
    for (const std::string& layout : layouts) {
        app.folder().writeFile(L"MyApp.exe", layout);
        app.folder().writeIni("[Java Runtime Environment]\r\nJRE Path=rt\r\n[Application]\r\nEmbedded Jar=yes\r\n");
        const JavaRun run = app.run();
        ASSERT_EQ(run.exitCode, 0u);
        EXPECT_EQ(run.report.value("main.class"), "zelt/test/ReportInt");
        EXPECT_EQ(run.report.options().at(0).text, "-Djava.class.path=" + toUtf8(app.folder().exePath()) + ";");
    }
}

TEST_F(JavaProgramsTest, AJarThatNamesNoMainClassIsNamedInTheMessage) {
    const std::wstring jar = app.folder().path(L"main.jar");
    const struct {
        const char* what;
        std::string bytes;  // empty: no file
        std::wstring message;
    } cases[] = {
        {"no manifest", jarWithEntries({"zelt/test/Report.class"}),
         L"Main class was not specified in INI file, and the jar " + jar + L" has no manifest.\n"},
        {"no Main-Class", jarWithManifest({"Manifest-Version: 1.0"}, {}),
         L"Main class was not specified in INI file, and the manifest of the jar " + jar + L" names none (Main-Class).\n"},
        {"not a zip", "this is no jar", L"The jar " + jar + L" cannot be read: it is not a zip archive.\n"},
        {"a malformed manifest", jarWithManifest({"Main-Class zelt.test.Report"}, {}),
         L"The jar " + jar + L" cannot be read: its manifest is malformed.\n"},
        {"missing", "", L"Failed to open the jar " + jar + L" (errno = 2).\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.bytes.empty()) {
            DeleteFileW(jar.c_str());
        } else {
            app.folder().writeFile(L"main.jar", c.bytes);
        }
        app.folder().writeIni("[Java Runtime Environment]\r\nJRE Path=rt\r\nMain Jar=main.jar\r\n");
        std::optional<std::uint32_t> exitCode;
        EXPECT_EQ(messageOfLaunch(exitCode), c.message);
        EXPECT_EQ(exitCode, failedLaunch);
        EXPECT_FALSE(app.report().has("create.result")) << "no VM for a jar that cannot start";
    }
}

std::vector<std::string> optionTexts(const JavaRun& run) {
    std::vector<std::string> texts;
    for (const auto& option : run.report.options()) texts.push_back(option.text);
    return texts;
}

TEST_F(JavaProgramsTest, AModuleStartsAsJavaDashDashModuleStartsIt) {
    playGeneration(17);
    const struct {
        const char* mainClass;
        const char* parameters;
        const char* what;       // what the support class is given
        const char* started;
    } cases[] = {
        {"my.app/zelt.test.Report", "", "my.app/zelt.test.Report", "zelt/test/Report"},
        // The main class of the module's descriptor.
        {"my.app/", "-Dzelt.test.moduleMainClass=zelt.test.ReportOnly", "my.app", "zelt/test/ReportOnly"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mainClass);
        app.folder().writeIni(ini(c.mainClass, std::string("-p mods ") + c.parameters));
        const JavaRun run = app.run({.arguments = L"one"});
        ASSERT_EQ(run.exitCode, 0u);
        const std::vector<std::string> options = optionTexts(run);
        EXPECT_NE(std::find(options.begin(), options.end(), "--module-path=mods"), options.end());
        EXPECT_NE(std::find(options.begin(), options.end(), "-Djdk.module.main=my.app"), options.end());
        EXPECT_EQ(run.report.number("helper.mode"), 3);
        EXPECT_EQ(run.report.units("helper.name"), u16(std::wstring(c.what, c.what + std::strlen(c.what))));
        EXPECT_EQ(run.report.value("main.class"), c.started);
        EXPECT_EQ(run.report.arguments(), std::vector<std::u16string>{u"one"});
    }
}

TEST_F(JavaProgramsTest, TwoWordModuleOptionsReachTheVmAsOneWord) {
    app.folder().writeIni(ini("zelt.test.Report", "-Xmx64m --add-opens java.base/java.lang=ALL-UNNAMED "
                                                  "--module-path \"C:\\My Mods\" --add-modules=java.sql -Dx=1"));
    const JavaRun run = app.run();
    ASSERT_EQ(run.exitCode, 0u);
    const std::vector<std::string> options = optionTexts(run);
    ASSERT_GE(options.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(options.begin() + 1, options.begin() + 6),
              (std::vector<std::string>{"-Xmx64m", "--add-opens=java.base/java.lang=ALL-UNNAMED",
                                        "--module-path=C:\\My Mods", "--add-modules=java.sql", "-Dx=1"}));

    app.folder().writeIni(ini("zelt.test.Report", "-Xmx64m --add-modules"));
    DeleteFileW(app.reportPath().c_str());
    std::optional<std::uint32_t> exitCode;
    EXPECT_EQ(messageOfLaunch(exitCode), L"The option --add-modules in Virtual Machine Parameters needs a value after it.\n");
    EXPECT_EQ(exitCode, failedLaunch);
    EXPECT_FALSE(app.report().has("create.result"));
}

TEST_F(JavaProgramsTest, JdkJavaOptionsComeBeforeTheSettingsOnJava9AndLater) {
    app.folder().writeIni(ini("zelt.test.Report", "-Dfrom.settings=1"));
    const LaunchOptions withVariable{
        .setEnvironment = {{L"JDK_JAVA_OPTIONS", L"-Dfrom.env=\"two words\" --add-modules java.sql"}}};
    const std::string classPath = "-Djava.class.path=" + toUtf8(app.folder().path(L"app.jar")) + ";";
    const struct {
        int generation;
        std::vector<std::string> options;  // before the hooks
    } cases[] = {
        {8, {classPath, "-Dfrom.settings=1"}},
        {0, {classPath, "-Dfrom.settings=1"}},
        {11, {classPath, "-Dfrom.env=two words", "--add-modules=java.sql", "-Dfrom.settings=1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.generation);
        app.folder().writeFile(L"rt\\release", "");
        playGeneration(c.generation);
        const JavaRun run = app.run(withVariable);
        ASSERT_EQ(run.exitCode, 0u);
        std::vector<std::string> options = optionTexts(run);
        options.resize(options.size() - 3);  // vfprintf, abort, exit
        EXPECT_EQ(options, c.options);
    }
}

// An error file the program appends to takes the VM's words too; one it
// replaces would overwrite them from its own position.
TEST_F(JavaProgramsTest, WhatTheVmSaysWhileItStartsFollowsTheProgramsStandardError) {
    app.folder().writeIni(ini("zelt.test.Report", "-XX:MaxPermSize=256m",
                              "[Application]\r\nError Append=yes\r\nError File=" +
                                  toUtf8(app.folder().path(L"err.txt")) + "\r\n"));
    const JavaRun run = app.run();
    ASSERT_EQ(run.exitCode, 0u);
    const std::string err = app.folder().readFile(L"err.txt").value_or("");
    EXPECT_NE(err.find("OpenJDK 64-Bit Server VM warning: Ignoring option MaxPermSize"), std::string::npos) << err;
    EXPECT_NE(err.find("zelt.test.Report err"), std::string::npos) << err;
}

TEST(JdkJavaOptionsElevated, AnElevatedStartIgnoresTheVariable) {
    JavaApp app(L"MyApp.exe", elevatedLauncher());
    app.installRuntime(L"rt");
    app.folder().writeFile(L"app.jar", "PK");
    app.folder().writeFile(L"rt\\release", "JAVA_VERSION=\"17.0.2\"\n");
    app.folder().writeIni(ini("zelt.test.Report", "-Dfrom.settings=1"));
    const JavaRun run = app.run({.setEnvironment = {{L"JDK_JAVA_OPTIONS", L"-Dfrom.env=1"}}});
    ASSERT_EQ(run.exitCode, 0u);
    const std::vector<std::string> options = optionTexts(run);
    EXPECT_EQ(std::find(options.begin(), options.end(), "-Dfrom.env=1"), options.end());
    EXPECT_NE(std::find(options.begin(), options.end(), "-Dfrom.settings=1"), options.end());
}

}  // namespace
}  // namespace zelt::test
