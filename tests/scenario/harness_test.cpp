// The harness tested against the probe, whose windows and exit codes are
// known, so that a failing scenario of the launcher points at the launcher.

#include "harness.h"

#include <gtest/gtest.h>

#include "java_app.h"

#include <vector>

namespace zelt::test {
namespace {

// Runs a small probe program with a command line that fixes what it shows, then checks that the
// harness reads the same back from the window. Most tests take the same path: start the probe,
// wait for its box or dialog, read it, answer it, and take the exit code as proof of which answer
// arrived. The folder, Java and registry tests instead write through the harness and read the
// result back. Clean-up is tied to scope, so several tests keep a handle, path or key name outside
// an inner block and look at what is left once the block has ended.
constexpr int kProbePathEdit = 201;
constexpr int kProbeBrowse = 202;
constexpr int kProbeHint = 203;

// The options come by value and their arguments are overwritten, so anything a caller puts in that
// field is lost, while the caller's own object stays unchanged and can serve for a second start.
Process startProbe(const std::wstring& arguments, LaunchOptions options = {}) {
    options.arguments = arguments;
    return Process::start(msgboxProbePath(), options);
}

TEST(HarnessMessageBox, ReadsTextCaptionButtonsAndErrorIcon) {
    Process probe = startProbe(L"--text \"Main class was not specified in INI file.\" --caption \"Probe Caption\"");
    auto box = probe.waitForMessageBox();
    ASSERT_TRUE(box) << probe.describe();
    EXPECT_TRUE(box->isDialog());
    // #32770 is the window class Windows gives its dialogs, message boxes included, so the class
    // alone does not tell the two apart.
    EXPECT_EQ(box->className(), L"#32770");
    EXPECT_EQ(box->caption(), L"Probe Caption");
    EXPECT_EQ(box->messageText(), L"Main class was not specified in INI file.");
    EXPECT_EQ(box->buttonTexts(), std::vector<std::wstring>{L"OK"});
    EXPECT_EQ(box->iconKind(), IconKind::Error);

    std::vector<Control> texts = box->dialogTexts();
    ASSERT_EQ(texts.size(), 1u) << box->describe();
    // The message's static control has the id -1, which reads as 0xFFFF in 16 bits.
    EXPECT_EQ(texts[0].id, 0xFFFF);
    EXPECT_EQ(texts[0].text, L"Main class was not specified in INI file.");

    EXPECT_TRUE(box->clickButton(IDOK));
    // Without an --exit option the probe ends with the id of the button pressed: IDOK is 1 here,
    // and the tests below expect IDCANCEL (2) and IDNO (7) in the same way.
    EXPECT_EQ(probe.waitForExit(), 1u);
}

TEST(HarnessMessageBox, NullCaptionShowsTheDefaultTitle) {
    // No --caption is passed, and Windows titles a message box that has a null caption "Error".
    Process probe = startProbe(L"--text hello");
    auto box = probe.waitForMessageBox();
    ASSERT_TRUE(box) << probe.describe();
    EXPECT_EQ(box->caption(), L"Error");
    EXPECT_EQ(box->messageText(), L"hello");
    EXPECT_TRUE(box->clickButton(L"OK"));
    EXPECT_EQ(probe.waitForExit(), 1u);
}

struct IconCase {
    const wchar_t* option;
    IconKind expected;
};

class HarnessIcons : public testing::TestWithParam<IconCase> {};

// Runs once for each option in the list below. The box is answered every time, so the exit code
// also shows that the icon did not get in the way of the button.
TEST_P(HarnessIcons, ClassifiesTheIconByItsColours) {
    Process probe = startProbe(std::wstring(L"--text icon --icon ") + GetParam().option);
    auto box = probe.waitForMessageBox();
    ASSERT_TRUE(box) << probe.describe();
    EXPECT_EQ(box->iconKind(), GetParam().expected) << box->describe();
    EXPECT_TRUE(box->clickButton(IDOK));
    EXPECT_EQ(probe.waitForExit(), 1u);
}

// The question icon is expected as Information, so a scenario cannot tell these two icons apart by
// iconKind.
INSTANTIATE_TEST_SUITE_P(AllKinds, HarnessIcons,
                         testing::Values(IconCase{L"error", IconKind::Error}, IconCase{L"warning", IconKind::Warning},
                                         IconCase{L"information", IconKind::Information},
                                         IconCase{L"question", IconKind::Information},
                                         IconCase{L"none", IconKind::None}));

// Two buttons are needed to make the result mean something: in a box with OK alone, Esc also
// returns IDOK. Here Esc has to give 2 and not 1.
TEST(HarnessAnswers, EscapeGoesThroughTheDialogManager) {
    Process probe = startProbe(L"--text answer --buttons okcancel");
    auto box = probe.waitForMessageBox();
    ASSERT_TRUE(box) << probe.describe();
    EXPECT_EQ(box->buttonTexts(), (std::vector<std::wstring>{L"OK", L"Cancel"}));
    box->pressEscape();
    EXPECT_EQ(probe.waitForExit(), static_cast<uint32_t>(IDCANCEL));
}

// OK is the first button and so the default one. An exit code of 1 shows that Enter reached it,
// where Cancel would have given 2.
TEST(HarnessAnswers, EnterPressesTheDefaultButton) {
    Process probe = startProbe(L"--text answer --buttons okcancel");
    auto box = probe.waitForMessageBox();
    ASSERT_TRUE(box) << probe.describe();
    box->pressEnter();
    EXPECT_EQ(probe.waitForExit(), static_cast<uint32_t>(IDOK));
}

TEST(HarnessAnswers, CloseBoxCancels) {
    Process probe = startProbe(L"--text answer --buttons okcancel");
    auto box = probe.waitForMessageBox();
    ASSERT_TRUE(box) << probe.describe();
    box->closeBox();
    EXPECT_EQ(probe.waitForExit(), static_cast<uint32_t>(IDCANCEL));
}

// Button texts are reported with their "&", but clickButton matches without it, so "No" finds
// "&No". A text that matches no button returns false and leaves the box open, which is why the
// click on "No" can still follow.
TEST(HarnessAnswers, ClicksAButtonByItsTextWithoutMnemonic) {
    Process probe = startProbe(L"--text answer --buttons yesno --icon question");
    auto box = probe.waitForMessageBox();
    ASSERT_TRUE(box) << probe.describe();
    EXPECT_EQ(box->buttonTexts(), (std::vector<std::wstring>{L"&Yes", L"&No"}));
    EXPECT_FALSE(box->clickButton(L"Maybe"));
    EXPECT_TRUE(box->clickButton(L"No"));
    EXPECT_EQ(probe.waitForExit(), static_cast<uint32_t>(IDNO));
}

TEST(HarnessProcess, ReportsMinusOneAsWindowsSeesIt) {
    // "1=-1" maps the button id 1 (IDOK) to the exit code -1.
    Process probe = startProbe(L"--text fail --exit 1=-1");
    auto box = probe.waitForMessageBox();
    ASSERT_TRUE(box) << probe.describe();
    EXPECT_TRUE(box->clickButton(IDOK));
    // Windows keeps exit codes as unsigned 32-bit values, so -1 comes back as 0xFFFFFFFF. The
    // signed call reads the same bits as -1, and also shows that a process which has already ended
    // can be waited for again.
    EXPECT_EQ(probe.waitForExit(), 0xFFFFFFFFu);
    EXPECT_EQ(probe.waitForExitSigned(), -1);
}

TEST(HarnessProcess, EndsWhatItStartedWhenTheTestLetsGo) {
    HANDLE survivor = nullptr;
    {
        Process probe = startProbe(L"--text left");
        ASSERT_TRUE(probe.waitForMessageBox()) << probe.describe();
        // The handle is opened while the probe is still running. It keeps the process object alive
        // after the end, whereas opening by id later could fail or meet a reused id.
        survivor = OpenProcess(SYNCHRONIZE, FALSE, probe.id());
        ASSERT_TRUE(survivor);
    }
    // With a timeout of 0 the process must already have ended when the block is left; a harness
    // that only asked it to end would fail here.
    EXPECT_EQ(WaitForSingleObject(survivor, 0), WAIT_OBJECT_0);
    CloseHandle(survivor);
}

// With --spawn the box belongs to a process other than the one started, so the search has to
// follow the process tree. OK (1) is mapped to 42, and that code must reach the test through the
// process it started.
TEST(HarnessProcess, FindsTheWindowsOfAProcessThatItsChildStarted) {
    Process probe = startProbe(L"--spawn --text \"from the grandchild\" --exit 1=42");
    auto box = probe.waitForMessageBox();
    ASSERT_TRUE(box) << probe.describe();
    EXPECT_NE(box->processId(), probe.id());
    EXPECT_EQ(box->messageText(), L"from the grandchild");
    EXPECT_GE(probe.processIds().size(), 2u);
    EXPECT_TRUE(box->clickButton(IDOK));
    EXPECT_EQ(probe.waitForExit(), 42u);
}

TEST(HarnessProcess, EndsTheWholeTreeWhenTheTestLetsGo) {
    HANDLE grandchild = nullptr;
    {
        Process probe = startProbe(L"--spawn --text abandoned");
        auto box = probe.waitForMessageBox();
        ASSERT_TRUE(box) << probe.describe();
        grandchild = OpenProcess(SYNCHRONIZE, FALSE, box->processId());
        ASSERT_TRUE(grandchild);
    }
    // Up to five seconds are allowed here, unlike the zero wait for the directly started process
    // above: the grandchild has to end, but not before the block is left.
    EXPECT_EQ(WaitForSingleObject(grandchild, 5000), WAIT_OBJECT_0);
    CloseHandle(grandchild);
}

TEST(HarnessProcess, SetsAndRemovesEnvironmentVariables) {
    // Set in the test's own process, so that a child would inherit it unless the harness takes it
    // out.
    SetEnvironmentVariableW(L"ZELT_PROBE_REMOVED", L"inherited");
    LaunchOptions options;
    options.setEnvironment = {{L"ZELT_PROBE_VALUE", L"from the test"}};
    {
        Process probe = startProbe(L"--text-from-env ZELT_PROBE_VALUE", options);
        auto box = probe.waitForMessageBox();
        ASSERT_TRUE(box) << probe.describe();
        EXPECT_EQ(box->messageText(), L"from the test");
        box->clickButton(IDOK);
        EXPECT_EQ(probe.waitForExit(), 1u);
    }
    // The name is in lower case on purpose: Windows ignores case in variable names, so the removal
    // must match ZELT_PROBE_REMOVED as well.
    options.removeEnvironment = {L"zelt_probe_removed"};
    Process probe = startProbe(L"--text-from-env ZELT_PROBE_REMOVED", options);
    // This has to come after the start. Cleared earlier, the variable would be missing anyway and
    // "(unset)" would prove nothing; the running probe has its own copy of the environment and
    // does not notice.
    SetEnvironmentVariableW(L"ZELT_PROBE_REMOVED", nullptr);
    auto box = probe.waitForMessageBox();
    ASSERT_TRUE(box) << probe.describe();
    EXPECT_EQ(box->messageText(), L"(unset)");
    box->clickButton(IDOK);
    EXPECT_EQ(probe.waitForExit(), 1u);
}

TEST(HarnessProcess, StartsInTheGivenFolderAndCapturesOutput) {
    AppFolder app(L"Probe.exe", msgboxProbePath());
    LaunchOptions options;
    options.arguments = L"--text-from-cwd --print \"to standard output\"";
    options.workingDirectory = app.path(L"work");
    options.stdoutPath = app.path(L"out.txt");
    // The folder must exist before the launch, as Windows does not start a process in a missing
    // directory. Setting the option above only stored the path.
    app.makeFolder(L"work");
    Process probe = app.launch(options);
    auto box = probe.waitForMessageBox();
    ASSERT_TRUE(box) << probe.describe();
    EXPECT_EQ(box->messageText(), app.path(L"work"));
    box->clickButton(IDOK);
    EXPECT_EQ(probe.waitForExit(), 1u);
    // Read after the exit, when the output is complete. The bare "\n" shows that the bytes are
    // captured as written.
    EXPECT_EQ(app.readFile(L"out.txt"), std::optional<std::string>("to standard output\n"));
}

TEST(HarnessProcess, AWaitEndsWhenTheProcessHasEnded) {
    Process probe = startProbe(L"--spawn --no-such-option");
    auto box = probe.waitForMessageBox();
    ASSERT_TRUE(box);
    box->clickButton(IDOK);
    ASSERT_EQ(probe.waitForExit(), 1u);
    // The whole tree is gone by now, so the wait must come back empty and not hand out the box
    // that was answered before.
    EXPECT_FALSE(probe.waitForMessageBox());
}

TEST(HarnessDialog, OkStaysDisabledAndUnclickableUntilAUsableFolderIsPicked) {
    AppFolder app(L"Probe.exe", msgboxProbePath());
    app.makeFolder(L"empty");
    // Plain text is enough for the DLL: the jre folder is expected to count as usable below, so
    // its content does not matter to the probe.
    app.writeFile(L"jre/bin/server/jvm.dll", "not a library");
    Process probe = app.launch({.arguments = L"--dialog --require bin\\server\\jvm.dll --result-file \"" +
                                             app.path(L"result.txt") + L"\""});
    auto dialog = probe.waitForCaption(L"Probe Dialog");
    ASSERT_TRUE(dialog) << probe.describe();
    EXPECT_EQ(dialog->controlText(kProbeHint), L"Pick a folder for the probe:");
    EXPECT_EQ(dialog->controlText(0xFFFF), L"Folder:");
    EXPECT_FALSE(dialog->isMessageBox());
    // This wait is expected to find nothing, hence the short limit. It shows that an ordinary
    // dialog is not taken for a message box.
    EXPECT_FALSE(probe.waitForMessageBox(200ms));
    EXPECT_TRUE(dialog->hasControl(IDOK));
    EXPECT_FALSE(dialog->isControlEnabled(IDOK));
    EXPECT_FALSE(dialog->clickButton(IDOK));
    EXPECT_EQ(dialog->iconKind(), IconKind::None);

    // Picking a folder without the required file still fills the edit field, so the path shown and
    // the state of OK have to be checked separately.
    ASSERT_TRUE(pickFolder(probe, *dialog, kProbeBrowse, app.path(L"empty"))) << probe.describe();
    EXPECT_EQ(dialog->controlText(kProbePathEdit), app.path(L"empty"));
    EXPECT_FALSE(dialog->isControlEnabled(IDOK));

    ASSERT_TRUE(pickFolder(probe, *dialog, kProbeBrowse, app.path(L"jre"))) << probe.describe();
    EXPECT_EQ(dialog->controlText(kProbePathEdit), app.path(L"jre"));
    EXPECT_TRUE(dialog->isControlEnabled(IDOK));

    EXPECT_TRUE(dialog->clickButton(IDOK));
    EXPECT_EQ(probe.waitForExit(), 1u);
    EXPECT_EQ(app.readFile(L"result.txt"), toUtf8(app.path(L"jre")));
}

TEST(HarnessDialog, ThePickerShowsItsTitleAndCanBeCancelled) {
    Process probe = startProbe(L"--dialog");
    auto dialog = probe.waitForCaption(L"Probe Dialog");
    ASSERT_TRUE(dialog) << probe.describe();
    // The click must return while the modal picker is still open, or the wait for the picker would
    // never be reached.
    ASSERT_TRUE(dialog->clickButton(kProbeBrowse));
    auto picker = waitForFolderPicker(probe, *dialog);
    ASSERT_TRUE(picker) << probe.describe();
    EXPECT_EQ(picker->controlText(kFolderPickerTitle), L"Browse for probe folder");
    // The dialog is disabled while its picker is up, as for the user.
    EXPECT_FALSE(dialog->clickButton(IDCANCEL));
    EXPECT_TRUE(picker->clickButton(IDCANCEL));
    // The dialog is usable again only once its picker has closed, so the Esc below has to wait for
    // this.
    ASSERT_TRUE(picker->waitUntilGone());
    EXPECT_EQ(dialog->controlText(kProbePathEdit), L"");
    EXPECT_FALSE(dialog->isControlEnabled(IDOK));
    dialog->pressEscape();
    EXPECT_EQ(probe.waitForExit(), static_cast<uint32_t>(IDCANCEL));
}

TEST(HarnessDialog, SavesAScreenshotOfAWindow) {
    // Used only as a temporary folder for the pictures; the probe is started from its own place.
    AppFolder shots(L"Probe.exe", msgboxProbePath());
    Process probe = startProbe(L"--dialog");
    auto dialog = probe.waitForCaption(L"Probe Dialog");
    ASSERT_TRUE(dialog) << probe.describe();
    ASSERT_TRUE(dialog->saveScreenshot(shots.path(L"dialog.bmp")));
    auto bitmap = shots.readFile(L"dialog.bmp");
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->substr(0, 2), "BM");
    // A bitmap file starts with "BM"; the size limit rules out one that holds headers and hardly
    // any pixels.
    EXPECT_GT(bitmap->size(), 10000u);
    ASSERT_TRUE(saveScreen(shots.path(L"screen.bmp")));
    // A missing file counts as size 0 here, so the comparison fails cleanly instead of reading an
    // empty optional.
    EXPECT_GT(shots.readFile(L"screen.bmp").value_or("").size(), bitmap->size());
    dialog->closeBox();
    EXPECT_EQ(probe.waitForExit(), static_cast<uint32_t>(IDCANCEL));
}

TEST(HarnessAppFolder, WritesIniFilesAndRemovesItself) {
    std::wstring folder;
    {
        AppFolder app(L"MyApp.exe", msgboxProbePath());
        folder = app.folder();
        EXPECT_EQ(folder.back(), L'\\');
        EXPECT_EQ(app.exePath(), folder + L"MyApp.exe");
        EXPECT_EQ(app.iniPath(), folder + L"MyApp.ini");
        EXPECT_TRUE(app.exists(L"MyApp.exe"));

        app.writeIni("[Application]\r\nMain Class=com.example.Main\r\n");
        EXPECT_EQ(app.readFile(L"MyApp.ini"), "[Application]\r\nMain Class=com.example.Main\r\n");
        app.writeIniUtf16(L"[A]\r\nK=\u00e9");
        // The length has to be given because the text contains zero bytes, at the first of which a
        // plain literal would end. It is 2 bytes of byte order mark plus 8 UTF-16 units of 2 bytes
        // each, 18 in all. The match also shows that the earlier INI text was replaced and not
        // appended to.
        EXPECT_EQ(app.readFile(L"MyApp.ini"), std::string("\xFF\xFE[\0A\0]\0\r\0\n\0K\0=\0\xE9\0", 18));

        // The missing folders lib and deep are created along the way, and forward and back slashes
        // lead to the same file.
        app.writeFile(L"lib/deep/app.jar", "PK");
        EXPECT_EQ(app.readFile(L"lib\\deep\\app.jar"), "PK");
        EXPECT_FALSE(app.readFile(L"missing.txt"));
    }
    // Checked outside the block, since the folder goes with its AppFolder; the path was copied
    // into a string that outlives it.
    EXPECT_EQ(GetFileAttributesW(folder.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(HarnessAppFolder, IniPathFollowsTheLastDot) {
    // Only the last extension is replaced: my.app.exe gives my.app.ini, not my.ini.
    AppFolder app(L"my.app.exe", msgboxProbePath());
    EXPECT_EQ(app.iniPath(), app.folder() + L"my.app.ini");
}

// The report file keeps every run's lines; a run is judged by its own, so a
// start that loaded no VM cannot pass on what an earlier one wrote.
TEST(HarnessJavaApp, ARunSeesOnlyTheReportLinesItWrote) {
    JavaApp app;
    app.installRuntime(L"rt");
    // Two bytes are enough for the jar, as this run is expected to end with 0 without a readable
    // archive.
    app.folder().writeFile(L"app.jar", "PK");
    app.folder().writeIni("[Java Runtime Environment]\r\nJRE Path=rt\r\nMain Class=zelt.test.Report\r\n"
                          "[Class Path]\r\nClass Path=app.jar\r\n");
    const JavaRun first = app.run();
    ASSERT_EQ(first.exitCode, 0u);
    EXPECT_TRUE(first.report.has("main.class"));

    // A program that ends with 0 and loads no VM in the launcher's place.
    app.folder().copyFile(pairProbe(), L"MyApp.exe");
    // This run ends with 0 just like the first, so the exit code cannot tell them apart; only the
    // empty report shows that no VM was loaded.
    const JavaRun second = app.run({.setEnvironment = {{L"ZELT_PAIR_REPORT", app.folder().path(L"pair.txt")}}});
    EXPECT_EQ(second.exitCode, 0u);
    EXPECT_TRUE(second.report.empty()) << second.report.lines().size() << " lines of an earlier run";
    EXPECT_TRUE(app.report().has("main.class")) << "the file itself keeps them";
}

TEST(HarnessRegistry, CreatesInOneViewAndRemovesTheWholeTree) {
    const std::wstring top = L"Software\\ZeltScenarioHarness";
    const std::wstring key = top + L"\\JRE\\1.8.0_291";
    // A key left over in either view would make the checks below meaningless, so the test stops
    // here if one exists.
    ASSERT_FALSE(registryKeyExists(top, RegistryView::Bits32));
    ASSERT_FALSE(registryKeyExists(top, RegistryView::Bits64));
    {
        ScopedRegistryKey jre(key, RegistryView::Bits32);
        jre.setString(L"JavaHome", L"C:\\Java\\jre8");
        // With three arguments the first names a subkey, so the value lands in MSI below the key
        // and not in the key itself.
        jre.setString(L"MSI", L"FullVersion", L"8.0.2910.10");
        EXPECT_EQ(readRegistryString(key, L"JavaHome", RegistryView::Bits32), L"C:\\Java\\jre8");
        EXPECT_EQ(readRegistryString(key + L"\\MSI", L"FullVersion", RegistryView::Bits32), L"8.0.2910.10");
        EXPECT_FALSE(registryKeyExists(top, RegistryView::Bits64));
        EXPECT_FALSE(readRegistryString(key, L"JavaHome", RegistryView::Bits64));
    }
    // The object was given only the deepest key, yet the levels it had to create above it (JRE and
    // the top key) must go too. Software was there before and must stay.
    EXPECT_FALSE(registryKeyExists(top, RegistryView::Bits32));
    EXPECT_TRUE(registryKeyExists(L"Software", RegistryView::Bits32));
}

TEST(HarnessRegistry, LeavesKeysThatWereThereBefore) {
    const std::wstring top = L"Software\\ZeltScenarioHarness";
    // Creates the top key first, so that the inner object finds it already present. It removes the
    // key itself when the test ends, which the test above relies on, as it starts by requiring
    // that the key is absent.
    ScopedRegistryKey outer(top, RegistryView::Bits64);
    {
        ScopedRegistryKey inner(top, RegistryView::Bits64);
        inner.setString(L"Added", L"1");
        inner.setString(L"JDK\\11", L"JavaHome", L"C:\\Java\\jdk11");
        EXPECT_TRUE(registryKeyExists(top + L"\\JDK\\11", RegistryView::Bits64));
    }
    // The inner object must take back what it added, both the value and the whole JDK branch,
    // without deleting the key it only opened.
    EXPECT_TRUE(registryKeyExists(top, RegistryView::Bits64));
    EXPECT_FALSE(registryKeyExists(top + L"\\JDK", RegistryView::Bits64));
    EXPECT_FALSE(readRegistryString(top, L"Added", RegistryView::Bits64));
}

}  // namespace
}  // namespace zelt::test
