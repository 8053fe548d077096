#include <gtest/gtest.h>

#include "config/layered_settings.h"
#include "config/settings_file.h"
#include "temp_folder.h"

namespace zelt {
namespace {

using test::TempFolder;

std::string utf16File(std::wstring_view text) {
    std::string bytes = "\xFF\xFE";
    for (wchar_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>((c >> 8) & 0xFF));
    }
    return bytes;
}

TEST(SettingsFile, LongValuesAreReadWhole) {
    TempFolder folder;
    for (size_t length : {254u, 255u, 256u, 300u, 511u, 70000u}) {
        const std::string value(length, 'x');
        folder.write(L"app.ini", "[S]\r\nk=" + value + "\r\n");
        EXPECT_EQ(SettingsFile(folder.file(L"app.ini")).getString(L"S", L"k").size(), length);
    }
}

TEST(SettingsFile, MissingFileSectionOrKeyReadsEmptyAndNamesIgnoreCase) {
    TempFolder folder;
    EXPECT_EQ(SettingsFile(folder.file(L"none.ini")).getString(L"S", L"k"), L"");
    folder.write(L"app.ini", "[Section]\r\nKey=v\r\n");
    const SettingsFile file(folder.file(L"app.ini"));
    EXPECT_EQ(file.getString(L"SECTION", L"key"), L"v");
    EXPECT_EQ(file.getString(L"Other", L"Key"), L"");
}

TEST(SettingsFile, Utf16FileWithCyrillicValues) {
    TempFolder folder;
    const std::wstring value = L"\x041F\x0440\x0438\x0432\x0435\x0442 \x043C\x0438\x0440";
    folder.write(L"app.ini", utf16File(L"[Application]\r\nName=" + value + L"\r\n"));
    EXPECT_EQ(SettingsFile(folder.file(L"app.ini")).getString(L"Application", L"Name"), value);
}

TEST(SettingsFile, WritesAreSeenByLaterReadsAndSectionNamesList) {
    TempFolder folder;
    SettingsFile file(folder.file(L"new.ini"));
    file.writeString(L"Java Runtime Environment", L"JRE Path", L"C:\\Java\\");
    EXPECT_EQ(SettingsFile(folder.file(L"new.ini")).getString(L"Java Runtime Environment", L"JRE Path"), L"C:\\Java\\");
    file.writeString(L"Second", L"k", L"v");
    EXPECT_EQ(file.sectionNames(), (TextList{L"Java Runtime Environment", L"Second"}));
    unsigned char signature[4] = {};
    EXPECT_EQ(file.readSignature(signature), 0u);
    EXPECT_EQ(signature[0], '[');
    EXPECT_TRUE(file.removeStore());
    EXPECT_NE(file.readSignature(signature), 0u);
}

TEST(SettingsFile, ReadsOnceAndDropsWhatItReadOnWriteAndRemove) {
    TempFolder folder;
    folder.write(L"app.ini", "[S]\r\nk=old\r\n");
    SettingsFile file(folder.file(L"app.ini"));
    EXPECT_EQ(file.getString(L"S", L"k"), L"old");
    // A change behind the object's back is not seen: the file was read once.
    folder.write(L"app.ini", "[S]\r\nk=changed\r\n");
    EXPECT_EQ(file.getString(L"S", L"k"), L"old");
    file.writeString(L"S", L"j", L"new");
    EXPECT_EQ(file.getString(L"S", L"k"), L"changed");
    EXPECT_EQ(file.getString(L"S", L"j"), L"new");
    EXPECT_TRUE(file.removeStore());
    EXPECT_EQ(file.getString(L"S", L"k"), L"");
    EXPECT_TRUE(file.sectionNames().empty());
}

TEST(LayeredSettings, CombinesBuiltInFileAndPlusSection) {
    TempFolder folder;
    folder.write(L"app.ini",
                 "[Java Runtime Environment]\r\n"
                 "Main Class=file.Main\r\n"
                 "Empty=\r\n"
                 "[Java Runtime Environment+]\r\n"
                 "Virtual Machine Parameters=-Xmx1g\r\n"
                 "Main Class=ignored.Main\r\n"
                 "Empty= -Dplus=1\r\n");
    const std::wstring builtIn =
        L"[Java Runtime Environment]\r\nMain Class=builtin.Main\r\nEmpty=-Dbase=1\r\nOnlyBuiltIn=b\r\n";
    const LayeredSettings layered(folder.file(L"app.ini"), builtIn);
    // Through the settings interface the layered rule answers.
    const SettingsSource& source = layered;
    EXPECT_EQ(source.getString(L"Java Runtime Environment", L"Main Class"), L"file.Main");
    EXPECT_EQ(source.getString(L"Java Runtime Environment", L"Virtual Machine Parameters"), L"-Xmx1g");
    EXPECT_EQ(source.getString(L"Java Runtime Environment", L"Empty"), L"-Dbase=1 -Dplus=1");
    EXPECT_EQ(source.getString(L"Java Runtime Environment", L"OnlyBuiltIn"), L"b");
    EXPECT_EQ(source.getString(L"Java Runtime Environment", L"Missing"), L"");
    // The keys that never come from the built-in layer ask the file itself:
    // neither the built-in value nor the "+" section reaches them.
    EXPECT_EQ(layered.file().getString(L"Java Runtime Environment", L"Main Class"), L"file.Main");
    EXPECT_EQ(layered.file().getString(L"Java Runtime Environment", L"Virtual Machine Parameters"), L"");
    EXPECT_EQ(layered.file().getString(L"Java Runtime Environment", L"Empty"), L"");
    EXPECT_EQ(layered.file().getString(L"Java Runtime Environment", L"OnlyBuiltIn"), L"");
}

TEST(LayeredSettings, PlusSectionsMatchInAnyCaseAndWritesAreSeen) {
    TempFolder folder;
    folder.write(L"app.ini", "[java runtime ENVIRONMENT+]\r\nVirtual Machine Parameters=-Xmx1g\r\n");
    LayeredSettings layered(folder.file(L"app.ini"), L"");
    EXPECT_EQ(layered.getString(L"Java Runtime Environment", L"Virtual Machine Parameters"), L"-Xmx1g");
    EXPECT_EQ(layered.getString(L"Application", L"Cmd"), L"");
    // A "+" section written through the object counts at once.
    layered.writeString(L"Application+", L"Cmd", L"more");
    EXPECT_EQ(layered.getString(L"Application", L"Cmd"), L"more");
}

TEST(LayeredSettings, BinaryGarbageAndOddUtf16NeverCrash) {
    TempFolder folder;
    std::string garbage;
    for (int i = 0; i < 4096; ++i) garbage.push_back(static_cast<char>((i * 7919) & 0xFF));
    folder.write(L"garbage.ini", garbage);
    folder.write(L"odd.ini", utf16File(L"[S]\r\nk=v\r\n") + "\x41");
    const std::wstring builtIn = L"\xFEFF[S]\r\n  =  \r\nb=built in\r\n";
    const LayeredSettings garbled(folder.file(L"garbage.ini"), builtIn);
    EXPECT_EQ(garbled.getString(L"S", L"k"), L"");
    EXPECT_EQ(garbled.getString(L"S", L"b"), L"built in") << "the built-in layer still answers";
    EXPECT_EQ(garbled.getString(L"S", L" "), L"");
    // The stray last byte of a UTF-16 file costs nothing before it.
    const LayeredSettings odd(folder.file(L"odd.ini"), builtIn);
    EXPECT_EQ(odd.getString(L"S", L"k"), L"v");
    EXPECT_EQ(odd.getString(L"S", L"b"), L"built in");
}

}  // namespace
}  // namespace zelt
