// The runtime-not-found dialog as the user meets it: an application that finds
// no Java runtime anywhere (no "JRE Path", nothing beside the exe, no vendor
// registry keys, no JAVA_HOME) asks for one, accepts only a folder holding a
// JVM of the configured type, remembers the pick and ends when cancelled.
//
// The runtimes picked here are folders whose JVM files only exist: the dialog
// looks for them and nothing more.

#include "harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelt::test {
namespace {

constexpr int kOk = IDOK;
constexpr int kPathEdit = 201;
constexpr int kBrowse = 202;
constexpr int kMessage = 203;
constexpr int kErrorIcon = 204;
constexpr int kDownloadLink = 205;

constexpr std::wstring_view kCaption = L"JRE Not Found";
// The product name "Runtime: Dialog Test" without the ":" that a folder name cannot hold.
constexpr std::wstring_view kProductFolder = L"Runtime Dialog Test";
constexpr std::wstring_view kProductCode = L"{RDT-7}";

// An application of its own whose per-user settings land in a folder of the
// test ("APPDATA" points into the application folder), so that nothing of a
// run survives it.
class RuntimeDialogApp {
public:
    explicit RuntimeDialogApp(std::string_view runtimeSettings = "", std::string_view applicationSettings = "")
        : app_(L"DialogApp.exe") {
        app_.makeFolder(L"appdata");
        std::string ini =
            "[Product Information]\r\n"
            "Product Name=Runtime: Dialog Test\r\n"
            "Product Code={RDT-7}\r\n"
            "[Java Runtime Environment]\r\n"
            "Main Class=com.example.Main\r\n";
        ini += runtimeSettings;
        ini += "[Application]\r\n";
        ini += applicationSettings;
        app_.writeIni(ini);
        iniBytes_ = app_.readFile(L"DialogApp.ini").value_or("");
    }

    AppFolder& folder() { return app_; }

    // A runtime folder below the application folder with the given JVM
    // libraries ("client", "server") and bin\java.dll. Not "jre": the search
    // would find that one beside the exe without asking.
    std::wstring makeRuntime(std::wstring_view name, std::initializer_list<std::wstring_view> jvms) {
        const std::wstring base(name);
        app_.writeFile(base + L"/bin/java.dll", "any bytes");
        for (const auto jvm : jvms) app_.writeFile(base + L"/bin/" + std::wstring(jvm) + L"/jvm.dll", "any bytes");
        return app_.path(base);
    }

    Process launch() const {
        return app_.launch({.setEnvironment = {{L"APPDATA", app_.path(L"appdata")}},
                            .removeEnvironment = {L"JAVA_HOME"}});
    }

    std::wstring perUserFolder() const { return app_.path(L"appdata") + L"\\" + std::wstring(kProductFolder); }
    std::wstring perUserFile() const {
        return perUserFolder() + L"\\" + std::wstring(kProductCode) + L"\\DialogApp.ini";
    }

    // Nothing remembered: no per-user folder made and the INI as written.
    void expectNothingWritten() const {
        EXPECT_EQ(GetFileAttributesW(perUserFolder().c_str()), INVALID_FILE_ATTRIBUTES) << "per-user folder made";
        EXPECT_EQ(app_.readFile(L"DialogApp.ini").value_or(""), iniBytes_) << "settings file changed";
    }

private:
    AppFolder app_;
    std::string iniBytes_;
};

// "JRE Path" of section "Java Runtime Environment"; nullopt when the file or
// the key is missing.
std::optional<std::wstring> jrePathIn(const std::wstring& file) {
    if (GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    wchar_t value[1024] = {};
    const DWORD length = GetPrivateProfileStringW(L"Java Runtime Environment", L"JRE Path", L"\x1", value,
                                                  static_cast<DWORD>(std::size(value)), file.c_str());
    if (length == 1 && value[0] == L'\x1') return std::nullopt;
    return std::wstring(value, length);
}

std::optional<Window> waitForRuntimeDialog(const Process& run) { return run.waitForCaption(kCaption); }

// Opens the picker and cancels it.
void cancelPicker(const Process& run, const Window& dialog) {
    ASSERT_TRUE(dialog.clickButton(kBrowse));
    auto picker = waitForFolderPicker(run, dialog);
    ASSERT_TRUE(picker) << run.describe();
    EXPECT_EQ(picker->controlText(kFolderPickerTitle), L"Browse for JRE folder");
    ASSERT_TRUE(picker->clickButton(IDCANCEL));
    ASSERT_TRUE(picker->waitUntilGone());
    ASSERT_TRUE(dialog.sync());
}

// After OK the launch goes on with the picked runtime, whose JVM files are no
// libraries: answers the message boxes the launcher then shows until it ends,
// fails when it asks for a runtime again, and returns the boxes' texts.
std::vector<std::wstring> finishLaunch(Process& run) {
    std::vector<std::wstring> texts;
    for (;;) {
        auto window = run.waitForWindow([](const Window&) { return true; });
        if (!window) break;
        EXPECT_NE(window->caption(), kCaption) << "asked again: " << run.describe();
        if (!window->isMessageBox()) {
            ADD_FAILURE() << "not a message box: " << run.describe();
            break;
        }
        texts.push_back(window->messageText());
        window->clickButton(IDOK);
        window->waitUntilGone();
    }
    EXPECT_EQ(run.waitForExit(), 0xFFFFFFFFu) << run.describe();
    return texts;
}

// The message of a JVM library that would not load, which tells which library
// the search chose.
std::wstring loadFailureOf(const std::wstring& library) {
    return L"Failed to load Java VM library: " + library +
           L" (errno = 193).\nThe runtime is built for another processor than this program (a 32-bit runtime for a "
           L"64-bit program, or the reverse), or the file is not a Windows library.\n";
}

TEST(RuntimeDialog, NamesTheLatestVersionWhenAnyVersionWillDo) {
    RuntimeDialogApp app("Minimum Version=any\r\nMaximum Version=any\r\n");
    Process run = app.launch();
    auto dialog = waitForRuntimeDialog(run);
    ASSERT_TRUE(dialog) << run.describe();

    EXPECT_EQ(dialog->controlText(kMessage),
              L"The Java Runtime Environment (JRE) was not found. Please  download and install a JRE "
              L"(latest version) from:");
    EXPECT_EQ(dialog->iconKindOf(kErrorIcon), IconKind::Error);
    EXPECT_EQ(dialog->controlText(kDownloadLink).rfind(L"http", 0), 0u) << dialog->describe();
    EXPECT_EQ(dialog->controlText(kPathEdit), L"");
    EXPECT_FALSE(dialog->isControlEnabled(kOk));

    // Nothing was active when it opened, so it sits in the middle of the work area.
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    const RECT rect = dialog->screenRect();
    EXPECT_LE(std::abs((rect.left + rect.right) - (area.left + area.right)), 2) << dialog->describe();
    EXPECT_LE(std::abs((rect.top + rect.bottom) - (area.top + area.bottom)), 2) << dialog->describe();

    dialog->pressEscape();
    EXPECT_EQ(run.waitForExit(), 0xFFFFFFFFu) << run.describe();
    app.expectNothingWritten();
}

TEST(RuntimeDialog, AcceptsOnlyAFolderWithAServerJvmWhenTheServerJvmIsRequired) {
    RuntimeDialogApp app("JVM Type=server\r\nMinimum Version=1.8\r\nMaximum Version=any\r\n");
    const std::wstring clientOnly = app.makeRuntime(L"client-only", {L"client"});
    const std::wstring withServer = app.makeRuntime(L"with-server", {L"client", L"server"});
    Process run = app.launch();
    auto dialog = waitForRuntimeDialog(run);
    ASSERT_TRUE(dialog) << run.describe();
    EXPECT_EQ(dialog->controlText(kMessage),
              L"The Java Runtime Environment (JRE) was not found. Please  download and install a JRE with a "
              L"server JVM (minimum version 1.8) from:");

    ASSERT_TRUE(pickFolder(run, *dialog, kBrowse, clientOnly)) << run.describe();
    EXPECT_EQ(dialog->controlText(kPathEdit), clientOnly);
    EXPECT_FALSE(dialog->isControlEnabled(kOk));

    ASSERT_TRUE(pickFolder(run, *dialog, kBrowse, withServer)) << run.describe();
    EXPECT_EQ(dialog->controlText(kPathEdit), withServer);
    EXPECT_TRUE(dialog->isControlEnabled(kOk));

    // A cancelled picker keeps the last pick.
    cancelPicker(run, *dialog);
    EXPECT_EQ(dialog->controlText(kPathEdit), withServer);
    EXPECT_TRUE(dialog->isControlEnabled(kOk));

    ASSERT_TRUE(pickFolder(run, *dialog, kBrowse, clientOnly)) << run.describe();
    EXPECT_EQ(dialog->controlText(kPathEdit), clientOnly);
    EXPECT_FALSE(dialog->isControlEnabled(kOk));

    dialog->closeBox();
    EXPECT_EQ(run.waitForExit(), 0xFFFFFFFFu) << run.describe();
    app.expectNothingWritten();
}

TEST(RuntimeDialog, RemembersThePickedFolderForTheUserAndIsNotAskedAgain) {
    RuntimeDialogApp app("Minimum Version=any\r\nMaximum Version=any\r\n");
    const std::wstring runtime = app.makeRuntime(L"picked", {L"client"});
    {
        Process run = app.launch();
        auto dialog = waitForRuntimeDialog(run);
        ASSERT_TRUE(dialog) << run.describe();
        ASSERT_TRUE(pickFolder(run, *dialog, kBrowse, runtime)) << run.describe();
        ASSERT_TRUE(dialog->clickButton(kOk)) << dialog->describe();
        ASSERT_TRUE(dialog->waitUntilGone());
        // The launch goes on with the library found in the pick.
        EXPECT_EQ(finishLaunch(run), std::vector<std::wstring>{loadFailureOf(runtime + L"\\bin\\client\\jvm.dll")});
    }
    EXPECT_EQ(jrePathIn(app.perUserFile()), runtime + L"\\");
    // An ordinary application leaves its settings file alone.
    EXPECT_EQ(jrePathIn(app.folder().iniPath()), std::nullopt);

    // The next start takes the remembered folder without asking.
    Process again = app.launch();
    EXPECT_EQ(finishLaunch(again), std::vector<std::wstring>{loadFailureOf(runtime + L"\\bin\\client\\jvm.dll")});
}

TEST(RuntimeDialog, APickedDriveRootIsRememberedWithItsOneBackslash) {
    // A drive root can only be a root; C: is the one every system has. Its
    // runtime files are made here and removed again, unless C:\bin is there.
    const std::wstring root = L"C:\\";
    if (GetFileAttributesW(L"C:\\bin") != INVALID_FILE_ATTRIBUTES) GTEST_SKIP() << "C:\\bin exists already";
    struct RootRuntime {
        RootRuntime() { writeBytes(L"C:\\bin\\client\\jvm.dll", "any bytes"); }
        ~RootRuntime() { removeTree(L"C:\\bin"); }
    } rootRuntime;

    RuntimeDialogApp app("Minimum Version=any\r\nMaximum Version=any\r\n");
    Process run = app.launch();
    auto dialog = waitForRuntimeDialog(run);
    ASSERT_TRUE(dialog) << run.describe();
    ASSERT_TRUE(pickFolder(run, *dialog, kBrowse, root)) << run.describe();
    EXPECT_EQ(dialog->controlText(kPathEdit), root);
    ASSERT_TRUE(dialog->isControlEnabled(kOk));
    ASSERT_TRUE(dialog->clickButton(kOk));
    ASSERT_TRUE(dialog->waitUntilGone());
    finishLaunch(run);
    EXPECT_EQ(jrePathIn(app.perUserFile()), root);
}

TEST(RuntimeDialog, AServiceRemembersThePickInItsOwnAndItsPairsSettingsFiles) {
    RuntimeDialogApp app("Minimum Version=any\r\nMaximum Version=any\r\n",
                         "Application Type=service\r\n");
    // The pair's settings file lies beside the pair product, which need not exist.
    const std::wstring pairIni = app.folder().path(L"DialogApp64.ini");
    WritePrivateProfileStringW(L"Application", L"Pair Product", app.folder().path(L"DialogApp64.exe").c_str(),
                               app.folder().iniPath().c_str());
    const std::wstring runtime = app.makeRuntime(L"picked", {L"client"});

    Process run = app.launch();
    auto dialog = waitForRuntimeDialog(run);
    ASSERT_TRUE(dialog) << run.describe();
    ASSERT_TRUE(pickFolder(run, *dialog, kBrowse, runtime)) << run.describe();
    ASSERT_TRUE(dialog->clickButton(kOk));
    ASSERT_TRUE(dialog->waitUntilGone());
    finishLaunch(run);

    EXPECT_EQ(jrePathIn(app.folder().iniPath()), runtime + L"\\");
    EXPECT_EQ(jrePathIn(pairIni), runtime + L"\\");
    EXPECT_EQ(GetFileAttributesW(app.perUserFolder().c_str()), INVALID_FILE_ATTRIBUTES);
}

enum class Dismissal { CancelButton, Escape, CloseBox };

class RuntimeDialogDismissal : public testing::TestWithParam<Dismissal> {};

TEST_P(RuntimeDialogDismissal, EndsTheLaunchWithoutRememberingAUsablePick) {
    RuntimeDialogApp app("Minimum Version=any\r\nMaximum Version=any\r\n");
    const std::wstring runtime = app.makeRuntime(L"picked", {L"server"});
    Process run = app.launch();
    auto dialog = waitForRuntimeDialog(run);
    ASSERT_TRUE(dialog) << run.describe();
    ASSERT_TRUE(pickFolder(run, *dialog, kBrowse, runtime)) << run.describe();
    ASSERT_TRUE(dialog->isControlEnabled(kOk));

    switch (GetParam()) {
    case Dismissal::CancelButton:
        EXPECT_TRUE(dialog->clickButton(IDCANCEL));
        break;
    case Dismissal::Escape:
        dialog->pressEscape();
        break;
    case Dismissal::CloseBox:
        dialog->closeBox();
        break;
    }
    EXPECT_EQ(run.waitForExit(), 0xFFFFFFFFu) << run.describe();
    app.expectNothingWritten();
}

INSTANTIATE_TEST_SUITE_P(EachWay, RuntimeDialogDismissal,
                         testing::Values(Dismissal::CancelButton, Dismissal::Escape, Dismissal::CloseBox),
                         [](const testing::TestParamInfo<Dismissal>& info) {
                             switch (info.param) {
                             case Dismissal::CancelButton: return "CancelButton";
                             case Dismissal::Escape: return "Escape";
                             case Dismissal::CloseBox: return "CloseBox";
                             }
                             return "Unknown";
                         });

}  // namespace
}  // namespace zelt::test
