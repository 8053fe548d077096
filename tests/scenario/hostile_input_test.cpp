// Input the launcher did not make — settings files, registry values written by
// other installers, whatever lies in a runtime folder, class paths and command
// lines — never crashes or hangs it: each start ends in a message naming the
// problem, the runtime dialog, or a normal run, and no file of the user's is
// changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include <windows.h>
#include <winioctl.h>

#include "harness.h"
#include "java_app.h"
#include "many_jars.generated.h"

namespace zelt::test {
namespace {

// This is -1 read as the unsigned 32-bit number in which Windows reports an exit code. A launch
// that ends in a message or in the runtime dialog must exit with it, so a crash, which leaves some
// other code, does not pass for an orderly refusal.
constexpr std::uint32_t failedLaunch = 0xFFFFFFFFu;
constexpr wchar_t javaSoftJre[] = L"Software\\JavaSoft\\JRE";

// The value picks the branch of expectOutcome that a launch must satisfy, so a new ending needs a
// branch there as well.
enum class Outcome { Runs, Message, RuntimeNotFound };

// expectOutcome does not call arrange: the loops over Row tables do so first. Tests that prepare
// the launch themselves pass an empty lambda and use the row just to say what is expected.
struct Row {
    const char* name;
    std::function<void()> arrange;
    Outcome outcome;
    // Compared as a prefix, so the part of a message that varies, such as what follows "Failed to
    // load Java VM library: ", can be left out.
    std::wstring messageStart{};  // Message: how its text begins
    LaunchOptions options{};
};

class HostileInputTest : public ::testing::Test {
protected:
    // Two bytes are enough for app.jar, because these tests need a file that exists at that name
    // and read no class from it.
    HostileInputTest() {
        runtime = app.installRuntime(L"rt");
        app.folder().writeFile(L"app.jar", "PK");
    }

    // The caller's lines land in the runtime section, after Main Class. The text ends with a line
    // break, so a test may append further sections or junk without touching the class path line.
    static std::string ini(std::string_view runtimeLines, std::string_view classPath = "app.jar") {
        return "[Java Runtime Environment]\r\nMain Class=zelt.test.Report\r\n" + std::string(runtimeLines) +
               "\r\n[Class Path]\r\nClass Path=" + std::string(classPath) + "\r\n";
    }

    // Runs one launch from start to exit and checks how it ended. The ASSERT macros return from
    // this function alone, so after a fatal failure the caller's loop still goes on to its next
    // row.
    void expectOutcome(const Row& row) {
        SCOPED_TRACE(row.name);
        // A report left by the previous row would satisfy the check for main.class even if this
        // launch never reached the program.
        DeleteFileW(app.reportPath().c_str());
        LaunchOptions options = row.options;
        // A Java installed on the machine running the tests could otherwise be found through
        // JAVA_HOME and turn an expected dialog into a normal run. The options are copied first
        // because the row is const.
        options.removeEnvironment.push_back(L"JAVA_HOME");
        Process process = app.launch(std::move(options));
        switch (row.outcome) {
        case Outcome::Runs:
            EXPECT_EQ(process.waitForExit(), 0u) << toUtf8(process.describe());
            EXPECT_TRUE(app.report().has("main.class"));
            break;
        case Outcome::Message: {
            auto box = process.waitForMessageBox();
            ASSERT_TRUE(box) << toUtf8(process.describe());
            // Searching backwards from position 0 can match at position 0 alone, so this asks
            // whether the text starts with messageStart.
            EXPECT_EQ(box->messageText().rfind(row.messageStart, 0), 0u) << toUtf8(box->messageText());
            // The launcher is blocked in its message box until a button is pressed, so the click
            // has to come before the wait for the exit code.
            box->clickButton(IDOK);
            EXPECT_EQ(process.waitForExit(), failedLaunch);
            break;
        }
        case Outcome::RuntimeNotFound: {
            auto dialog = process.waitForCaption(L"JRE Not Found");
            ASSERT_TRUE(dialog) << toUtf8(process.describe());
            dialog->clickButton(IDCANCEL);
            EXPECT_EQ(process.waitForExit(), failedLaunch);
            break;
        }
        }
    }

    JavaApp app;
    // Kept as installRuntime returns it. The registry tests cut off its last character before they
    // use it as a JavaHome value.
    std::wstring runtime;
};

// Writes the little-endian byte-order mark and then the low byte of each unit before the high one:
// "[" (0x005B) becomes 5B 00. Appending one more char to the result gives a file with half a unit
// at its end.
std::string utf16Bytes(std::wstring_view text) {
    std::string bytes("\xFF\xFE", 2);
    for (wchar_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

TEST_F(HostileInputTest, SettingsFiles) {
    const std::wstring noMainClass = L"Main class was not specified in INI file.";
    const std::string good = ini("JRE Path=rt");
    std::string garbage;
    // The same bytes on every run, so a failure can be repeated. Because 131 is odd, i * 131 + 7
    // takes all 256 byte values before it repeats, NUL and the line breaks included; 8192 bytes
    // hold 32 such rounds.
    for (int i = 0; i < 8192; ++i) garbage.push_back(static_cast<char>((i * 131 + 7) & 0xFF));
    std::string sections = good;
    for (int i = 0; i < 10000; ++i) sections += "[Section " + std::to_string(i) + "]\r\nKey=value\r\n";
    // Declared outside the rows because the last arrange opens it and it must stay open while
    // expectOutcome launches.
    HANDLE locked = INVALID_HANDLE_VALUE;
    // The order matters at the end: the folder row replaces MyApp.ini with a folder, and the row
    // after it removes that folder before writing the good file again.
    const Row rows[] = {
        {"binary garbage", [&] { app.folder().writeIni(garbage); }, Outcome::Message, noMainClass},
        {"10 MB of text", [&] { app.folder().writeIni(good + std::string(10 << 20, ';')); }, Outcome::Runs},
        {"one line of 1 MB", [&] { app.folder().writeIni(good + "; " + std::string(1 << 20, 'x') + "\r\n"); },
         Outcome::Runs},
        {"UTF-16, odd byte count", [&] { app.folder().writeIni(utf16Bytes(L"[Java Runtime") + "["); }, Outcome::Message,
         noMainClass},
        {"UTF-16 byte-order mark alone", [&] { app.folder().writeIni("\xFF\xFE"); }, Outcome::Message, noMainClass},
        {"10 000 sections", [&] { app.folder().writeIni(sections); }, Outcome::Runs},
        {"a folder in its place",
         [&] {
             // Windows does not allow a file and a folder of the same name side by side, so the
             // file of the row before has to go first.
             DeleteFileW(app.folder().path(L"MyApp.ini").c_str());
             app.folder().makeFolder(L"MyApp.ini");
         },
         Outcome::Message, noMainClass},
        {"locked by another process",
         [&] {
             RemoveDirectoryW(app.folder().path(L"MyApp.ini").c_str());
             app.folder().writeIni(good);
             // A share mode of 0 makes every other attempt to open the file fail with a sharing
             // violation for as long as this handle is open.
             locked = CreateFileW(app.folder().path(L"MyApp.ini").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
             ASSERT_NE(locked, INVALID_HANDLE_VALUE);
         },
         Outcome::Message, noMainClass},
    };
    for (const Row& row : rows) {
        row.arrange();
        expectOutcome(row);
    }
    // The share mode shuts out this process too, so readFile below could not open the file before
    // the handle is closed.
    CloseHandle(locked);
    EXPECT_EQ(app.folder().readFile(L"MyApp.ini"), good) << "the user's file is unchanged";
}

// A file of `size` bytes none of which are stored, so that a huge file costs
// no disk.
void writeSparseFile(const std::wstring& path, std::int64_t size) {
    // Creates the folders above the file, which for the per-user path do not exist yet. The path
    // must contain a backslash: without one, substr would hand over the whole name as the folder.
    createFolders(path.substr(0, path.rfind(L'\\')));
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << toUtf8(path);
    DWORD returned = 0;
    // Has to come before the end of the file is moved, so that the range added by SetEndOfFile is
    // a hole and takes no disk space.
    DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    LARGE_INTEGER end{};
    end.QuadPart = size;
    EXPECT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file));
    CloseHandle(file);
}

// A settings or per-user file far larger than any launcher needs reads as
// empty, as an unreadable one does, and the start-up report says why.
TEST_F(HostileInputTest, HugeSettingsFilesReadAsEmptyAndTheReportSaysWhy) {
    const std::wstring appData = app.folder().path(L"appdata");
    // The two folder names are the Product Name and Product Code written into the settings file
    // below; all three places have to change together.
    const std::wstring perUser = appData + L"\\Huge\\H1\\MyApp.ini";
    const std::wstring reportPath = app.folder().path(L"startup-report.txt");
    const struct {
        const char* name;
        std::wstring hugeFile;
        Outcome outcome;
        std::wstring message;
        std::string reportLine;
    } rows[] = {
        {"the settings file", app.folder().iniPath(), Outcome::Message, L"Main class was not specified in INI file.",
         "Settings file: " + toUtf8(app.folder().iniPath()) + " (larger than 16 MB: read as empty)"},
        // Read as empty, it holds no JRE Path: the settings file's decides.
        {"the per-user file", perUser, Outcome::Runs, {},
         "Per-user settings file: " + toUtf8(perUser) + " (larger than 16 MB: read as empty)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Written before the huge file, because in the first row both are the same path and the
        // huge one must replace it. In the second row this file stays and supplies the product
        // names and the JRE Path.
        app.folder().writeIni("[Product Information]\r\nProduct Name=Huge\r\nProduct Code=H1\r\n" + ini("JRE Path=rt"));
        // 1100 shifted left by 20 is 1100 MB, or 1,153,433,600 bytes, far past the 16 MB named in
        // the expected report line.
        writeSparseFile(row.hugeFile, std::int64_t{1100} << 20);
        DeleteFileW(reportPath.c_str());
        // APPDATA points into the app folder, so the launch looks for its per-user file there and
        // not in the profile of whoever runs the tests.
        expectOutcome({row.name, [] {}, row.outcome, row.message,
                       {.setEnvironment = {{L"ZELT_DIAGNOSE", reportPath}, {L"APPDATA", appData}}}});
        EXPECT_TRUE(containsLine(startupReportLines(readBytes(reportPath)), row.reportLine));
        DeleteFileW(row.hugeFile.c_str());
    }
}

TEST_F(HostileInputTest, RegistryValuesOfOtherInstallers) {
    // No JRE Path is given here, so the runtime has to come from the registry keys that the rows
    // write.
    app.folder().writeIni(ini("Maximum Version=any"));
    // Drops the last character of the runtime's path so that the rows can append "\bin\java.dll",
    // a dot or a blank to the bare folder name.
    const std::wstring home = runtime.substr(0, runtime.size() - 1);
    // Builds the raw bytes of a registry string, two for each character, with the terminating NUL
    // as a choice. Windows stores the byte count as given, so a value without a terminator, or
    // with half a character at its end, can really occur.
    const auto javaHome = [](std::wstring_view text, bool terminated = true) {
        std::string bytes(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
        if (terminated) bytes.append(2, '\0');
        return bytes;
    };
    const struct {
        const char* name;
        DWORD type;
        std::string data;
        Outcome outcome;
    } rows[] = {
        {"a DWORD", REG_DWORD, std::string("\x01\x00\x00\x00", 4), Outcome::RuntimeNotFound},
        {"binary", REG_BINARY, std::string("\x43\x00\x3A\x00", 4), Outcome::RuntimeNotFound},
        {"empty", REG_SZ, javaHome(L""), Outcome::RuntimeNotFound},
        {"40 000 characters", REG_SZ, javaHome(std::wstring(40000, L'x')), Outcome::RuntimeNotFound},
        {"no terminating NUL", REG_SZ, javaHome(home, false), Outcome::Runs},
        {"odd byte count", REG_SZ, javaHome(home, false) + "C", Outcome::Runs},
        {"a file", REG_SZ, javaHome(home + L"\\bin\\java.dll"), Outcome::RuntimeNotFound},
        {"expandable", REG_EXPAND_SZ, javaHome(home), Outcome::Runs},
    };
    for (const auto& row : rows) {
        ScopedRegistryKey key(std::wstring(javaSoftJre) + L"\\1.8.0_401");
        key.setRaw(L"", L"JavaHome", row.type, row.data);
        expectOutcome({row.name, [] {}, row.outcome});
    }
    // A trailing dot or blank is dropped by Windows' path rules: either the
    // runtime is found or the dialog comes, never anything worse.
    for (const wchar_t* tail : {L".", L" "}) {
        ScopedRegistryKey key(std::wstring(javaSoftJre) + L"\\1.8.0_401");
        key.setString(L"JavaHome", home + tail);
        DeleteFileW(app.reportPath().c_str());
        Process process = app.launch({.removeEnvironment = {L"JAVA_HOME"}});
        // No dialog appears when the runtime is found, so its absence is no failure here; the exit
        // code below decides.
        if (auto dialog = process.waitForDialog()) dialog->clickButton(IDCANCEL);
        const auto code = process.waitForExit();
        EXPECT_TRUE(code == 0u || code == failedLaunch) << toUtf8(tail);
    }
}

TEST_F(HostileInputTest, ThousandsOfVersionKeysAndNamesThatAreNoVersions) {
    app.folder().writeIni(ini("Maximum Version=any"));
    ScopedRegistryKey keys(javaSoftJre);
    // None of these is a usable version: one has an empty part, one is too large for 64 bits and
    // the last is written in Arabic-Indic digits. All of them point at a folder this test does not
    // create, so picking one could not give a normal run.
    for (const wchar_t* name : {L"not a version", L"..", L"1..8", L"99999999999999999999", L"-1", L"\x0661.\x0668"}) {
        keys.setString(name, L"JavaHome", app.folder().path(L"missing"));
    }
    // These keys, 1.8.0_0 to 1.8.0_4999, get no JavaHome. The one added after them is the single
    // key that leads to a runtime, so the launch runs only if the search gets as far as that one.
    for (int i = 0; i < 5000; ++i) keys.createSubKey(L"1.8.0_" + std::to_wstring(i));
    keys.setString(L"1.8.0_5000", L"JavaHome", runtime.substr(0, runtime.size() - 1));
    expectOutcome({"5000 version keys", [] {}, Outcome::Runs});
}

TEST_F(HostileInputTest, RuntimeFolders) {
    const std::wstring notLoaded = L"Failed to load Java VM library: ";
    std::string image = *readBytes(testJvmDll());
    // The DOS header stores at 0x3C the offset of the PE header. Two bytes at 4 past that offset,
    // after the "PE" signature, name the machine, and 4C 01 there is 0x014C, i386.
    const auto peOffset = [&] { return *reinterpret_cast<const std::uint32_t*>(image.data() + 0x3C); };
    std::string i386 = image;
    i386[peOffset() + 4] = '\x4C';
    i386[peOffset() + 5] = '\x01';
    // Keeps just the 64-byte DOS header and makes its offset 0x7FFFFFF0. That lies far outside the
    // file, and adding 16 or more to it overflows a signed 32-bit number.
    std::string farHeader = image.substr(0, 0x40);
    farHeader[0x3C] = '\xF0';
    farHeader[0x3D] = '\xFF';
    farHeader[0x3E] = '\xFF';
    farHeader[0x3F] = '\x7F';
    // Returns an arrange function that owns a copy of the bytes, so rows built from temporaries
    // stay valid until the loop runs them.
    const auto jvm = [&](std::string bytes) {
        return [this, bytes] {
            app.folder().writeIni(ini("JRE Path=bad"));
            app.folder().writeFile(L"bad\\bin\\java.dll", "");
            removeTree(app.folder().path(L"bad\\bin\\server"));
            app.folder().writeFile(L"bad\\bin\\server\\jvm.dll", bytes);
        };
    };
    // The cut image keeps the 4-byte signature and 8 of the 20 bytes of the file header after it.
    // The last row writes no settings file and no java.dll of its own: it relies on those left by
    // the rows before it, so it cannot run first or alone.
    const Row rows[] = {
        {"empty", jvm(""), Outcome::Message, notLoaded},
        {"cut inside its headers", jvm(image.substr(0, peOffset() + 12)), Outcome::Message, notLoaded},
        {"e_lfanew beyond the file", jvm(farHeader), Outcome::Message, notLoaded},
        {"a text file", jvm("This is not a library.\r\n"), Outcome::Message, notLoaded},
        {"built for i386", jvm(i386), Outcome::Message, notLoaded},
        {"no JNI_CreateJavaVM", jvm(*readBytes(testJavaDll())), Outcome::Message,
         L"Windows exception: cannot find CreateJavaVM JNI"},
        {"DllMain fails", jvm(image), Outcome::Message, notLoaded,
         {.setEnvironment = {{L"ZELT_TESTJVM_FAIL_LOAD", L"1"}}}},
        {"a folder named jvm.dll",
         [this] {
             removeTree(app.folder().path(L"bad\\bin\\server"));
             app.folder().makeFolder(L"bad\\bin\\server\\jvm.dll");
         },
         Outcome::Message, notLoaded},
    };
    for (const Row& row : rows) {
        row.arrange();
        expectOutcome(row);
    }
}

// Straight Windows calls: the harness's helpers would check every folder on
// the way for each of a thousand.
void makeManyFolders(const AppFolder& app, std::wstring_view folder, int count) {
    // The parent has to exist first, since CreateDirectoryW creates the last folder of a path and
    // none above it.
    app.makeFolder(folder);
    for (int i = 0; i < count; ++i) CreateDirectoryW((app.path(folder) + L"\\" + std::to_wstring(i)).c_str(), nullptr);
}

// The build's folder of 20 000 jars (tests/scenario/many_jars.cmake).
std::string manyJarsFolder() {
    // The build path is widened one char at a time, which is correct for ASCII characters, so the
    // build folder's path must hold no others.
    const std::string folder = ZELT_MANY_JARS_DIR;
    return toUtf8(toWindowsPath(std::wstring(folder.begin(), folder.end())));
}

// The entries of a "-Djava.class.path=" option, each of which ends with ";".
std::vector<std::string> classPathEntries(std::string_view option) {
    // "-Djava.class.path=a.jar;b.jar;" gives "a.jar" and "b.jar". Two separators in a row give an
    // empty entry, which counts, and text after the last ";" is dropped.
    std::vector<std::string> entries;
    std::string_view rest = option.substr(option.find('=') + 1);
    for (std::size_t end; (end = rest.find(';')) != std::string_view::npos; rest.remove_prefix(end + 1)) {
        entries.emplace_back(rest.substr(0, end));
    }
    return entries;
}

struct ClassPathRow {
    const char* name;
    std::string classPath;
    std::function<void(const AppFolder&)> prepare{};
    // The exact size of the whole class path, while entries below may name just a few of them.
    std::size_t entryCount = 0;
    // Each on the class path; "@" stands for the app folder with its "\",
    // "#" for the folder of 20 000 jars.
    std::vector<std::string> entries{};
    // When this is set the test stops after checking the message, and entryCount and entries are
    // not looked at.
    std::wstring message{};               // the launch ends with this message instead
    LaunchOptions options{};
};

// Each row in an app folder of its own, so that no row sees another's files.
class ClassPathInput : public HostileInputTest, public ::testing::WithParamInterface<ClassPathRow> {};

TEST_P(ClassPathInput, EveryEntryLandsWhereItShould) {
    const ClassPathRow& row = GetParam();
    const std::string folder = toUtf8(app.folder().folder());
    // Only the first character is a placeholder: "@app.jar" becomes the app folder followed by
    // app.jar. The text must not be empty, because front() is called on it.
    const auto expanded = [&](std::string text) {
        if (text.front() == '@') return text.replace(0, 1, folder);
        if (text.front() == '#') return text.replace(0, 1, manyJarsFolder());
        return text;
    };
    if (row.prepare) row.prepare(app.folder());
    app.folder().writeIni(ini("JRE Path=rt", expanded(row.classPath)));
    if (!row.message.empty()) {
        expectOutcome({row.name, [] {}, Outcome::Message, row.message, row.options});
        return;
    }
    expectOutcome({row.name, [] {}, Outcome::Runs, {}, row.options});
    const auto options = app.report().options();
    ASSERT_FALSE(options.empty());
    const std::vector<std::string> entries = classPathEntries(options[0].text);
    EXPECT_EQ(entries.size(), row.entryCount);
    for (const std::string& entry : row.entries) {
        const std::string expected = expanded(entry);
        EXPECT_NE(std::find(entries.begin(), entries.end(), expected), entries.end()) << expected;
    }
}

// The count of 1003 is made of 1000 folders, ".", ".." and app.jar. Overlong entries, references
// that never close and empty entries are expected to drop out without taking their neighbours
// along. GoogleTest builds the test names from the name field, so it may hold letters, digits and
// underscores but no blanks.
INSTANTIATE_TEST_SUITE_P(
    HostileInput, ClassPathInput,
    ::testing::Values(
        ClassPathRow{"TwentyThousandJarsBehindAWildcard", "#\\*.jar", {}, 20000, {"#\\0.jar", "#\\19999.jar"}},
        ClassPathRow{"AnEntryOf40000Characters", std::string(40000, 'y') + ";app.jar", {}, 1, {"@app.jar"}},
        // Folders match as files do, "." and ".." among them.
        ClassPathRow{"AWildcardOver1000Folders", "dirs\\*;app.jar",
                     [](const AppFolder& app) { makeManyFolders(app, L"dirs", 1000); }, 1003,
                     {"@dirs\\0", "@dirs\\999", "@dirs\\.", "@dirs\\..", "@app.jar"}},
        ClassPathRow{"AReferenceThatNeverCloses", "app.jar;%ZELT_OPEN", {}, 1, {"@app.jar"}},
        ClassPathRow{"ReferencesToAVariableOf32000Characters",
                     "%ZELT_BIG%;app.jar;%ZELT_BIG%%ZELT_BIG%",
                     {},
                     1,
                     {"@app.jar"},
                     {},
                     {.setEnvironment = {{L"ZELT_BIG", std::wstring(32000, L'z')}}}},
        ClassPathRow{"OnlyUnusableEntries", std::string(40000, 'y') + ";%ZELT_OPEN;;", {}, 0, {},
                     L"Java Class Path was not specified in INI file."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostileInputTest, CommandLines) {
    app.folder().writeIni(ini("JRE Path=rt"));
    // Ten thousand times "a " is 20,000 characters. Like the row of 32,000, it stays below the
    // 32,767 that CreateProcess accepts for a command line, so the launch itself can succeed.
    std::wstring tenThousand;
    for (int i = 0; i < 10000; ++i) tenThousand += L"a ";
    const struct {
        const char* name;
        std::wstring arguments;
        long long count;
    } rows[] = {
        {"32 000 characters", std::wstring(32000, L'w'), 1},
        {"10 000 arguments", tenThousand, 10000},
        {"a lone quote", L"\"", 1},
        {"unbalanced quotes", L"a \"b c\" \"d \"\"e", 4},
        {"tabs and characters beyond the BMP", L"\t\xD83D\xDE00\tx \xD800", 2},
    };
    for (const auto& row : rows) {
        expectOutcome({row.name, [] {}, Outcome::Runs, {}, {.arguments = row.arguments}});
        EXPECT_EQ(app.report().number("arg.count"), row.count) << row.name;
    }
}

}  // namespace
}  // namespace zelt::test
