#include "config/plain/per_user_path.h"

#include <gtest/gtest.h>

#include <string>

namespace zelt {
namespace {

// One level of the per-user path: a name Windows keeps as written, never a
// step up, a second level or a device.
TEST(PerUserNamePart, MakesEachSettingOneNameWindowsKeepsAsWritten) {
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"Viewer: Pro", L"Viewer Pro"},
        {L"a\\b?c\"d|e>f<g:h/i*j", L"abcdefghij"},
        {L"Caf\u00E9 [2] {x} (y) #1 ~ $ % & ' + , ; = @", L"Caf\u00E9 [2] {x} (y) #1 ~ $ % & ' + , ; = @"},
        {L"{1234}", L"{1234}"},
        // Separators go, so a setting is one level whatever it holds.
        {L"..\\..\\x", L"....x"},
        {L"a/../b", L"a..b"},
        {L"\\\\srv\\share", L"srvshare"},
        {L"x\ty\u001Fz", L"xyz"},
        // Windows drops dots and blanks at the end of a name.
        {L" .Tool. ", L" .Tool"},
        {L"Tool...", L"Tool"},
        // Nothing left: a name of its own.
        {L".", L"_"},
        {L"..", L"_"},
        {L"...", L"_"},
        {L" . ", L"_"},
        {L"\\?\"|><:/*", L"_"},
        {L"", L"_"},
        // Devices, in any folder, also before an extension.
        {L"CON", L"_CON"},
        {L"con.ini", L"_con.ini"},
        {L"Nul .ini", L"_Nul .ini"},
        {L"aux.", L"_aux"},
        {L"PRN", L"_PRN"},
        {L"COM1", L"_COM1"},
        {L"lpt9.tar.gz", L"_lpt9.tar.gz"},
        {L"COM\u00B9", L"_COM\u00B9"},
        {L"COM0", L"_COM0"},
        {L"COM10", L"COM10"},
        {L"CONSOLE", L"CONSOLE"},
        {L"PRN1", L"PRN1"},
        {L"LPT", L"LPT"},
        {L"my con", L"my con"},
    };
    for (const auto& [text, part] : cases) EXPECT_EQ(perUserNamePart(text), part) << text;
}

TEST(PerUserSettingsFileName, CutsTheFileNameAtItsLastDot) {
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"C:\\Apps\\Tool\\viewer.exe", L"viewer.ini"},
        {L"C:\\Apps\\my.tool.exe", L"my.tool.ini"},
        {L"tool", L"tool.ini"},
        {L"tool.exe", L"tool.ini"},
        {L"C:\\dir.x\\tool", L"tool.ini"},
        {L"\\\\srv\\share\\app.EXE", L"app.ini"},
        {L"C:\\Apps\\.exe", L".ini"},
        {L"C:\\Apps\\", L".ini"},
        {L"", L".ini"},
        // A pair product's path, as the settings give it.
        {L"C:/Apps/tool64.exe", L"tool64.ini"},
        {L"C:tool.exe", L"Ctool.ini"},
        {L"D:\\Bin\\con.exe", L"_con.ini"},
    };
    for (const auto& [source, name] : cases) EXPECT_EQ(perUserSettingsFileName(source), name) << source;
}

TEST(ComposePerUserSettingsPath, KeepsTheFileAndItsFoldersUnderTheBase) {
    struct Case {
        std::wstring base, productName, productCode, source;
        TextList folders;
        std::wstring file;
    };
    const std::wstring roaming = L"C:\\Users\\u\\AppData\\Roaming";
    const Case cases[] = {
        {roaming, L"Viewer: Pro", L"{1234}", L"C:\\Apps\\Tool\\viewer.exe",
         {roaming + L"\\Viewer Pro", roaming + L"\\Viewer Pro\\{1234}"}, roaming + L"\\Viewer Pro\\{1234}\\viewer.ini"},
        // No roaming folder: no per-user file.
        {L"", L"Viewer", L"{1234}", L"viewer.exe", {}, L""},
        // A base that ends with a backslash gets no second one.
        {L"R:\\", L"P", L"C", L"x.exe", {L"R:\\P", L"R:\\P\\C"}, L"R:\\P\\C\\x.ini"},
        // Steps up and separators stay inside, each setting one level.
        {L"R:", L"Viewer", L"..\\..\\x", L"x.exe", {L"R:\\Viewer", L"R:\\Viewer\\....x"}, L"R:\\Viewer\\....x\\x.ini"},
        {L"R:", L"..", L"a:b", L"x.exe", {L"R:\\_", L"R:\\_\\ab"}, L"R:\\_\\ab\\x.ini"},
        {L"R:", L"<:>", L"c", L"D:\\Bin\\tool64.exe", {L"R:\\_", L"R:\\_\\c"}, L"R:\\_\\c\\tool64.ini"},
        {L"R:", L"P", L"C", L"D:\\Bin/../../..\\nul.exe", {L"R:\\P", L"R:\\P\\C"}, L"R:\\P\\C\\_nul.ini"},
        // A setting left empty adds no level: where the file always lay.
        {L"R:", L"", L"c", L"x.exe", {L"R:\\c"}, L"R:\\c\\x.ini"},
        {L"R:", L"P", L"", L"x.exe", {L"R:\\P"}, L"R:\\P\\x.ini"},
        {L"R:", L"", L"", L"x.exe", {}, L"R:\\x.ini"},
    };
    for (const Case& c : cases) {
        const PerUserSettingsPath path = composePerUserSettingsPath(c.base, c.productName, c.productCode, c.source);
        EXPECT_EQ(path.folders, c.folders) << c.productName << L" " << c.productCode;
        EXPECT_EQ(path.file, c.file) << c.productName << L" " << c.productCode;
    }
}

// A paired launcher's per-user file lies in the launcher's own folders.
TEST(PerUserFileBeside, TheFileOfAnotherExecutableInTheSameFolder) {
    const struct {
        PerUserSettingsPath own;
        std::wstring source;
        std::wstring file;
    } cases[] = {
        {{{L"R:\\P", L"R:\\P\\C"}, L"R:\\P\\C\\viewer.ini"}, L"D:\\Bin\\tool64.exe", L"R:\\P\\C\\tool64.ini"},
        {{{}, L"R:\\x.ini"}, L"D:\\Bin/my.tool.exe", L"R:\\my.tool.ini"},
        {{{}, L""}, L"D:\\Bin\\tool64.exe", L""},
        {{{L"R:\\P"}, L"R:\\P\\x.ini"}, L"D:\\Bin\\con.exe", L"R:\\P\\_con.ini"},
    };
    for (const auto& c : cases) EXPECT_EQ(perUserFileBeside(c.own, c.source), c.file) << c.source;
}

// The archives lie in the local folder's product folders, one folder per
// executable, each level a name part.
TEST(ComposeClassDataFolders, ProductFoldersThenOnePerExecutable) {
    const struct {
        std::wstring_view base, name, code, source;
        TextList folders;
    } cases[] = {
        {L"L:\\Local", L"Viewer", L"V1", L"D:\\Bin\\view.exe",
         {L"L:\\Local\\Viewer", L"L:\\Local\\Viewer\\V1", L"L:\\Local\\Viewer\\V1\\Class Data",
          L"L:\\Local\\Viewer\\V1\\Class Data\\view"}},
        {L"L:\\Local", L"", L"", L"D:\\Bin\\my.tool.exe",
         {L"L:\\Local\\Class Data", L"L:\\Local\\Class Data\\my.tool"}},
        {L"L:\\Local", L"..", L"", L"D:\\Bin\\nul.exe", {L"L:\\Local\\_", L"L:\\Local\\_\\Class Data", L"L:\\Local\\_\\Class Data\\_nul"}},
        {L"", L"Viewer", L"V1", L"D:\\Bin\\view.exe", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(composeClassDataFolders(c.base, c.name, c.code, c.source), c.folders) << std::wstring(c.source);
}

}  // namespace
}  // namespace zelt
