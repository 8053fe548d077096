// Each settings file answered two ways: by SettingsFile, which reads the file
// once, and by the profile API itself, a call per key. The answers must be
// the same for every key the launcher asks. Where Wine's profile API is known
// to answer otherwise than Windows, the row says what Windows answers (and
// what Wine does) and the reader follows Windows.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "config/settings_file.h"
#include "config/plain/settings_schema.h"
#include "temp_folder.h"

namespace zelt {
namespace {

using test::TempFolder;

struct Key {
    std::wstring section;
    std::wstring key;
};

// What Windows answers where Wine answers otherwise. An empty section asks
// for the list of section names, written joined by "|".
struct WindowsAnswer {
    std::wstring section;
    std::wstring key;
    std::wstring windows;
    std::wstring wine;
};

struct Fixture {
    const char* name;
    std::string bytes;
    std::vector<Key> oddKeys;
    std::vector<WindowsAnswer> differences;
};

std::string utf16(std::wstring_view text, bool bigEndian = false) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (wchar_t c : text) {
        const char low = static_cast<char>(c & 0xFF);
        const char high = static_cast<char>((c >> 8) & 0xFF);
        bytes.push_back(bigEndian ? high : low);
        bytes.push_back(bigEndian ? low : high);
    }
    return bytes;
}

std::wstring ansi(std::string_view bytes) {
    std::wstring text(bytes.size(), L'\0');
    text.resize(MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                                    static_cast<int>(text.size())));
    return text;
}

// The keys the launcher reads, each also from its section's "+" twin.
std::vector<Key> launcherKeys() {
    std::vector<Key> keys;
    for (const SettingKey& key : settingKeys) keys.push_back({std::wstring(key.section), std::wstring(key.key)});
    const size_t plain = keys.size();
    for (size_t i = 0; i < plain; ++i) keys.push_back({keys[i].section + L"+", keys[i].key});
    return keys;
}

// The profile API's answer, read as the launcher read it before: the buffer
// doubles while the value may have been cut.
std::wstring profileApiString(const std::wstring& path, const Key& key) {
    for (DWORD size = 256;; size *= 2) {
        std::wstring buffer(size, L'\0');
        const DWORD length =
            GetPrivateProfileStringW(key.section.c_str(), key.key.c_str(), L"", buffer.data(), size, path.c_str());
        if (length != size - 1) return buffer.substr(0, length);
    }
}

std::wstring profileApiSectionNames(const std::wstring& path) {
    for (DWORD size = 256;; size *= 2) {
        std::wstring buffer(size, L'\0');
        const DWORD length = GetPrivateProfileSectionNamesW(buffer.data(), size, path.c_str());
        if (length == size - 2) continue;
        std::wstring joined;
        for (size_t at = 0; at < length;) {
            const size_t end = buffer.find(L'\0', at);
            if (end > at) joined += (joined.empty() ? L"" : L"|") + buffer.substr(at, end - at);
            at = end + 1;
        }
        return joined;
    }
}

std::wstring joinedNames(const TextList& names) {
    std::wstring joined;
    for (const std::wstring& name : names) joined += (joined.empty() ? L"" : L"|") + name;
    return joined;
}

const WindowsAnswer* differenceFor(const Fixture& fixture, const Key& key) {
    for (const WindowsAnswer& answer : fixture.differences) {
        if (answer.section == key.section && answer.key == key.key) return &answer;
    }
    return nullptr;
}

// Our answer must be the profile API's, or Windows' where Wine is known to
// differ; there Wine must still answer as the row says, so the row stays true.
void expectSameAnswer(const Fixture& fixture, const Key& key, const std::wstring& ours, const std::wstring& api) {
    const WindowsAnswer* difference = differenceFor(fixture, key);
    const std::wstring where = L"[" + key.section + L"] " + key.key;
    if (difference) {
        EXPECT_EQ(ours, difference->windows) << fixture.name << " " << testing::PrintToString(where);
        EXPECT_EQ(api, difference->wine) << fixture.name << " " << testing::PrintToString(where);
    } else {
        EXPECT_EQ(ours, api) << fixture.name << " " << testing::PrintToString(where);
    }
}

// NULs inside names and values.
constexpr char binary[] = "[Application]\r\nCmd=a\0b\r\nOutput\0File=o\r\n[Dis\0play]\r\nSplash Screen=s\r\n";

std::vector<Fixture> fixtures() {
    const std::string runtime = "[Java Runtime Environment]\r\n";
    const std::wstring jre = L"Java Runtime Environment";
    return {
        {"comments",
         "; a comment first\r\n" + runtime + "; Main Class=commented.Main\r\nMain Class=real.Main\r\n"
             "#JVM Type=server\r\n;[Application]\r\nJVM Source=favor_JDK ; not a comment\r\n",
         {{jre, L"; Main Class"}, {jre, L"#JVM Type"}},
         // Windows reads a line that begins with ";" as a comment; Wine as a key.
         {{jre, L"; Main Class", L"", L"commented.Main"}}},
        {"blanks around names and =",
         "   [Java Runtime Environment]   \r\n  Main Class   =   a.Main   \r\n\tJVM Type\t=\tserver\t\r\n"
         "JRE Path=  \r\n \v Minimum Version \v=\v 1.8 \v\r\n",
         {},
         {}},
        {"blanks and brackets in section headers",
         "[ Application ]\r\nCmd=spaced\r\n[Display\r\nSplash Screen=open.bmp\r\n[Class Path] trailing words\r\n"
         "Class Path=a.jar\r\n[Java Runtime Environment]]\r\nMain Class=m\r\n[Product [Information]\r\nProduct Code=c\r\n",
         {{L" Application ", L"Cmd"}, {L"Java Runtime Environment]", L"Main Class"}},
         // Windows ends a section's name at its first "]", or at the end of
         // the line when there is none; Wine at the last "]", and a line
         // without one is no header for it.
         {{L"Display", L"Splash Screen", L"open.bmp", L""},
          {jre, L"Main Class", L"m", L""},
          {L"Java Runtime Environment]", L"Main Class", L"", L"m"},
          {L"", L"", L"Application|Display|Class Path|Java Runtime Environment|Product [Information",
           L"Application|Class Path|Java Runtime Environment]|Product [Information"}}},
        {"quotes",
         runtime + "Main Class=\"quoted.Main\"\r\nJVM Type='server'\r\nJVM Source=\"favor_JDK'\r\nVM Provider='\r\n"
             "System Path=\"\r\nLibrary Path=\"\"\r\nMinimum Version= \" 1.8 \" \r\nMaximum Version=\"a\"b\"\r\n"
             "Preferred versions='\"1.8\"'\r\nJRE Path=x\"\r\nMain Class+=\"\"\"\r\n",
         {},
         {}},
        {"duplicate sections and keys",
         runtime + "Main Class=first.Main\r\nMain Class=second.Main\r\nmain class=third.Main\r\n[Application]\r\nCmd=one\r\n"
             "[java runtime environment]\r\nMain Class=fourth.Main\r\nJVM Type=server\r\n[APPLICATION]\r\nCmd=two\r\n"
             "Output File=out.txt\r\n",
         {},
         {}},
        {"keys without =",
         runtime + "Main Class\r\nMain Class=after.Main\r\nJVM Type = \r\nJVM Type=server\r\nJust some words\r\n"
             "=no name\r\nVM Provider=ibm\r\n",
         {{jre, L"Just some words"}},
         {}},
        {"missing last newline", runtime + "Main Class=last.Main", {}, {}},
        {"CR-only line ends",
         "[Java Runtime Environment]\rMain Class=cr.Main\rJVM Type=server\r[Application]\rCmd=x", {}, {}},
        {"LF-only line ends",
         "[Java Runtime Environment]\nMain Class=lf.Main\nJVM Type=server\n[Application]\nCmd=x\n", {}, {}},
        {"mixed and empty lines",
         "\n\r\n\r   \r\n[Application]\n\rCmd=x\r\r\n\n\nOutput File=o\n\r[Display]\r\n\r\nSplash Screen=s.bmp", {}, {}},
        {"ANSI with high characters",
         "[Product Information]\r\nProduct Name=Caf\xE9 \xC4pfel \x80\r\n[\xC4pfel]\r\nGr\xFC\xDF" "e=ja\r\n",
         {{L"\xE4PFEL", L"gR\xDC\xDF" L"E"}, {L"\xC4pfel", L"Gr\xFC\xDF" L"e"}},
         // Windows ignores the case of every letter; Wine only of ASCII ones.
         {{L"\xE4PFEL", L"gR\xDC\xDF" L"E", L"ja", L""}}},
        {"UTF-16 LE with BOM",
         utf16(L"[Java Runtime Environment]\r\nMain Class=\x041F\x0440\x0438.Main\r\n[\x041F\x0443\x0442\x044C]\r\n"
               L"\x041A\x043B\x044E\x0447=\x0417\x043D\x0430\x0447\r\n[\xC4pfel]\r\nk=\xE9t\xE9\r\n"),
         {{L"\x043F\x0423\x0422\x042C", L"\x043A\x041B\x042E\x0427"}, {L"\xE4PFEL", L"K"}},
         {{L"\x043F\x0423\x0422\x042C", L"\x043A\x041B\x042E\x0427", L"\x0417\x043D\x0430\x0447", L""},
          {L"\xE4PFEL", L"K", L"\xE9t\xE9", L""}}},
        {"odd white space",
         utf16(L"[Application]\r\nCmd=\x00A0nbsp\x00A0\r\nError File=\x000C" L"form feed\x000C\r\n"
               L"Output File=\x001A" L"ctrl z\x001A\r\nPair Product=\x3000ideographic\x3000\r\n"),
         {},
         {}},
        {"long values",
         runtime + "Virtual Machine Parameters=" + std::string(300, 'x') + "\r\nMain Class=" + std::string(255, 'm') +
             "\r\nSystem Path=" + std::string(511, 's') + "\r\nLibrary Path=" + std::string(254, 'l') +
             "\r\nJRE Path=\"" + std::string(254, 'q') + "\"\r\nJVM Type=\"" + std::string(255, 'q') + "\"\r\n"
             "JVM Source=\"" + std::string(511, 'q') + "\"\r\n",
         {},
         // A quoted value of 255 (511, ...) characters: Windows reports the
         // cut copy with n - 1, so the doubling reads it whole; Wine drops a
         // character of the cut copy for the closing quote and returns
         // n - 2, and the value stops one short.
         {{jre, L"JVM Type", std::wstring(255, L'q'), std::wstring(254, L'q')},
          {jre, L"JVM Source", std::wstring(511, L'q'), std::wstring(510, L'q')}}},
        {"a value longer than 64 K", runtime + "Virtual Machine Parameters=" + std::string(70000, 'v') + "\r\n", {}, {}},
        {"per-user file", runtime + "JRE Path=C:\\Program Files\\Java\\jre1.8.0_401\\\r\n", {}, {}},
        {"plus sections",
         runtime + "Main Class=m\r\n[Java Runtime Environment+]\r\nVirtual Machine Parameters=-Xmx1g\r\n"
             "Main Class=ignored\r\n[application+]\r\nCmd= -x\r\n[Class Path+]\r\nClass Path=extra.jar\r\n",
         {},
         {}},
        {"empty file", "", {}, {}},
        {"only a BOM", "\xFF\xFE", {}, {}},
        {"UTF-8 BOM",
         "\xEF\xBB\xBF" + runtime + "Main Class=m\r\n[Application]\r\nCmd=\xC3\xA9\r\n",
         {},
         // Windows knows no UTF-8 mark: it reads the file as ANSI, and the
         // mark spoils the header on its line. Wine reads UTF-8.
         {{jre, L"Main Class", L"", L"m"},
          {L"Application", L"Cmd", ansi("\xC3\xA9"), L"\xE9"},
          {L"", L"", L"Application", L"Java Runtime Environment|Application"}}},
        {"UTF-16 BE with BOM",
         utf16(L"[Java Runtime Environment]\r\nMain Class=m\r\n", true),
         {},
         // Windows reads only the little-endian mark; Wine also the other.
         {{jre, L"Main Class", L"", L"m"}, {L"", L"", L"", L"Java Runtime Environment"}}},
        {"binary bytes",
         std::string(binary, sizeof binary - 1),
         {{L"Application", L"Output"}, {L"Dis", L"Splash Screen"}},
         {}},
    };
}

TEST(SettingsFileDifferential, SameAnswersAsTheProfileApi) {
    TempFolder folder;
    const std::vector<Key> keys = launcherKeys();
    for (const Fixture& fixture : fixtures()) {
        folder.write(L"app.ini", fixture.bytes);
        const std::wstring path = folder.file(L"app.ini");
        const SettingsFile file(path);
        std::vector<Key> asked = keys;
        asked.insert(asked.end(), fixture.oddKeys.begin(), fixture.oddKeys.end());
        for (const Key& key : asked) expectSameAnswer(fixture, key, file.getString(key.section, key.key), profileApiString(path, key));
        expectSameAnswer(fixture, Key{}, joinedNames(file.sectionNames()), profileApiSectionNames(path));
    }
}

// The high characters of the ANSI row really are letters of code page 1252
// (the code page of Wine's prefix here), not replacement characters.
TEST(SettingsFileDifferential, AnsiFilesReadInTheAnsiCodePage) {
    if (GetACP() != 1252) GTEST_SKIP() << "the system code page is " << GetACP();
    TempFolder folder;
    folder.write(L"app.ini", "[\xC4pfel]\r\nName=Caf\xE9 \x80\r\n");
    EXPECT_EQ(SettingsFile(folder.file(L"app.ini")).getString(L"\xE4PFEL", L"name"), L"Caf\xE9 \x20AC");
}

TEST(SettingsFileDifferential, MissingFileHasNoSections) {
    TempFolder folder;
    const std::wstring path = folder.file(L"none.ini");
    const SettingsFile file(path);
    for (const Key& key : launcherKeys()) EXPECT_EQ(file.getString(key.section, key.key), profileApiString(path, key));
    EXPECT_TRUE(file.sectionNames().empty());
}

}  // namespace
}  // namespace zelt
