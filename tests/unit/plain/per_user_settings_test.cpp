#include "config/per_user_settings.h"

#include <gtest/gtest.h>

#include <string>

namespace zelt {
namespace {

TEST(ProductFolderName, DropsTheNineCharactersFileNamesCannotHold) {
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"Viewer: Pro", L"Viewer Pro"},
        {L"a\\b?c\"d|e>f<g:h/i*j", L"abcdefghij"},
        {L"\\?\"|><:/*", L""},
        {L"", L""},
        {L"Caf\u00E9 [2] {x} (y) #1 ~ $ % & ' + , ; = @", L"Caf\u00E9 [2] {x} (y) #1 ~ $ % & ' + , ; = @"},
        {L" .Tool. ", L" .Tool. "},
    };
    for (const auto& [name, folder] : cases) EXPECT_EQ(productFolderName(name), folder) << name;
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
    };
    for (const auto& [source, name] : cases) EXPECT_EQ(perUserSettingsFileName(source), name) << source;
}

TEST(PairSettingsFilePath, ReplacesWhatFollowsTheLastDotByIni) {
    struct Case {
        std::wstring pairProduct;
        bool ok;
        std::wstring path;
    };
    const std::wstring untouched = L"untouched";
    const Case cases[] = {
        {L"D:\\Bin\\tool64.exe", true, L"D:\\Bin\\tool64.ini"},
        {L"tool.", true, L"tool.ini"},
        {L"D:\\Bin\\tool.x64.exe", true, L"D:\\Bin\\tool.x64.ini"},
        // The last dot is taken wherever it is, also in a folder name.
        {L"D:\\a.b\\tool", true, L"D:\\a.ini"},
        {L"D:\\Bin\\tool", false, untouched},
        {L"", false, untouched},
    };
    for (const Case& c : cases) {
        std::wstring path = untouched;
        EXPECT_EQ(pairSettingsFilePath(c.pairProduct, path), c.ok) << c.pairProduct;
        EXPECT_EQ(path, c.path) << c.pairProduct;
    }
}

TEST(ComposePerUserSettingsPath, JoinsAppDataProductCodeAndFileName) {
    struct Case {
        std::wstring appData, productName, productCode, source;
        std::wstring productFolder, codeFolder, file;
    };
    const Case cases[] = {
        {L"C:\\Users\\u\\AppData\\Roaming", L"Viewer: Pro", L"{1234}", L"C:\\Apps\\Tool\\viewer.exe",
         L"C:\\Users\\u\\AppData\\Roaming\\Viewer Pro", L"C:\\Users\\u\\AppData\\Roaming\\Viewer Pro\\{1234}",
         L"C:\\Users\\u\\AppData\\Roaming\\Viewer Pro\\{1234}\\viewer.ini"},
        // APPDATA not set: the path lies on the root of the current drive.
        {L"", L"Viewer", L"{1234}", L"viewer.exe", L"\\Viewer", L"\\Viewer\\{1234}", L"\\Viewer\\{1234}\\viewer.ini"},
        // Nothing left of the product name: two backslashes in a row.
        {L"R:", L"<:>", L"c", L"D:\\Bin\\tool64.exe", L"R:\\", L"R:\\\\c", L"R:\\\\c\\tool64.ini"},
        // The product code is used as it is, even with characters the name loses.
        {L"R:", L"P", L"a:b", L"x.exe", L"R:\\P", L"R:\\P\\a:b", L"R:\\P\\a:b\\x.ini"},
    };
    for (const Case& c : cases) {
        const PerUserSettingsPath path = composePerUserSettingsPath(c.appData, c.productName, c.productCode, c.source);
        EXPECT_EQ(path.productFolder, c.productFolder);
        EXPECT_EQ(path.codeFolder, c.codeFolder);
        EXPECT_EQ(path.file, c.file);
    }
}

}  // namespace
}  // namespace zelt
