// The example project's x64 exe (examples/hello), made by one
// zelt_add_application call: the icon and version record it was given, the
// twin it names, the signature, and the main class of the jar appended to it.
// tests/cmake/example_project.cmake signs it with a throwaway certificate.
#include <gtest/gtest.h>

#include "harness.h"
#include "java_app.h"
#include "text_convert.h"

namespace zelt::test {
namespace {

// A module loaded only for its resources.
class ResourceImage {
public:
    explicit ResourceImage(const std::wstring& path)
        : image_(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
    ResourceImage(const ResourceImage&) = delete;
    ResourceImage& operator=(const ResourceImage&) = delete;
    ~ResourceImage() {
        if (image_ != nullptr) FreeLibrary(image_);
    }

    std::string bytes(LPCWSTR type, LPCWSTR name) const {
        const HRSRC found = image_ ? FindResourceW(image_, name, type) : nullptr;
        const HGLOBAL loaded = found ? LoadResource(image_, found) : nullptr;
        const auto* data = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
        return data ? std::string(data, SizeofResource(image_, found)) : std::string();
    }

private:
    HMODULE image_;
};

std::uint32_t little(const std::string& bytes, size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::wstring versionText(const std::vector<char>& record, const wchar_t* name) {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
    if (!VerQueryValueW(record.data(), path.c_str(), &value, &length) || length == 0) return {};
    return static_cast<const wchar_t*>(value);
}

// Every check holds for the exes built from source and for those packed from
// the release archive's prebuilt launchers.
enum class ExampleBuild { FromSource, FromArchive };

class ExampleApplication : public ::testing::TestWithParam<ExampleBuild> {
protected:
    const std::wstring built = GetParam() == ExampleBuild::FromSource ? exampleOutputFolder() : archiveExampleOutputFolder();
    const std::wstring exe = built + L"Hello64.exe";
};

INSTANTIATE_TEST_SUITE_P(Builds, ExampleApplication, ::testing::Values(ExampleBuild::FromSource, ExampleBuild::FromArchive),
                         [](const auto& info) {
                             return std::string(info.param == ExampleBuild::FromSource ? "FromSource" : "FromArchive");
                         });

TEST_P(ExampleApplication, CarriesTheVersionRecordItWasGiven) {
    const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), nullptr);
    ASSERT_NE(size, 0u) << toUtf8(exe);
    std::vector<char> record(size);
    ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, size, record.data()));
    const struct {
        const wchar_t* name;
        const wchar_t* value;
    } expected[] = {
        {L"ProductName", L"Hello"},
        {L"ProductVersion", L"1.2.0.0"},
        {L"FileVersion", L"1.2.0.0"},
        {L"CompanyName", L"Example Company"},
        {L"FileDescription", L"Hello, a Java program"},
        {L"LegalCopyright", L"Copyright 2026 Example Company"},
        {L"OriginalFilename", L"Hello64.exe"},
    };
    for (const auto& entry : expected) {
        EXPECT_EQ(versionText(record, entry.name), entry.value) << toUtf8(entry.name);
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(record.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010002u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00000000u);
}

// Each image of the .ico file is an icon resource of the exe, byte for byte.
TEST_P(ExampleApplication, CarriesItsOwnIcon) {
    const auto icoFile = readBytes(exampleSourceFolder() + L"hello.ico");
    ASSERT_TRUE(icoFile);
    const ResourceImage image(exe);
    const std::string group = image.bytes(RT_GROUP_ICON, MAKEINTRESOURCEW(1));
    const std::uint32_t count = little(*icoFile, 4, 2);
    ASSERT_EQ(group.size(), 6 + count * 14) << "the icon group does not hold the file's images";
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t size = little(*icoFile, 6 + i * 16 + 8, 4);
        const std::uint32_t offset = little(*icoFile, 6 + i * 16 + 12, 4);
        const std::uint32_t id = little(group, 6 + i * 14 + 12, 2);
        EXPECT_EQ(image.bytes(RT_ICON, MAKEINTRESOURCEW(id)), icoFile->substr(offset, size)) << "image " << i;
    }
}

// Both exes come from the one call: the x86 one (compiled only, as it cannot
// run here) and the x64 one, each naming the other as its pair and running
// the jar appended to it.
TEST_P(ExampleApplication, IsAPairOfExesThatNameEachOther) {
    const struct {
        const wchar_t* exe;
        std::uint32_t machine;
        const char* twin;
        const wchar_t* ini;
    } pair[] = {{L"Hello.exe", IMAGE_FILE_MACHINE_I386, "Hello64.exe", L"Hello.ini"},
                {L"Hello64.exe", IMAGE_FILE_MACHINE_AMD64, "Hello.exe", L"Hello64.ini"}};
    for (const auto& member : pair) {
        const auto image = readBytes(built + member.exe);
        ASSERT_TRUE(image && image->size() > 0x40) << toUtf8(member.exe);
        const std::uint32_t headers = little(*image, 0x3C, 4);
        ASSERT_LT(headers + 6, image->size());
        EXPECT_EQ(little(*image, headers + 4, 2), member.machine) << toUtf8(member.exe);
        const std::string settings =
            ResourceImage(built + member.exe).bytes(MAKEINTRESOURCEW(256), MAKEINTRESOURCEW(1));
        // The INI does not turn "Embedded Jar" on: the exe runs its jar all the same.
        EXPECT_EQ(settings, std::string("[Application]\r\nEmbedded Jar=yes\r\nPair Product=") + member.twin + "\r\n");
        EXPECT_EQ(readBytes(built + member.ini), readBytes(exampleSourceFolder() + L"Hello.ini")) << toUtf8(member.ini);
    }
}

// The address its DOWNLOAD_URL gave (examples/hello/CMakeLists.txt) is the
// runtime-not-found dialog's link.
TEST_P(ExampleApplication, ItsDialogLinksToTheDownloadAddressItWasGiven) {
    constexpr int downloadLink = 205;
    AppFolder app(L"Hello64.exe", exe);
    app.copyFile(built + L"Hello64.ini", L"Hello64.ini");
    app.makeFolder(L"appdata");
    Process process = app.launch({.setEnvironment = {{L"APPDATA", app.path(L"appdata")}},
                                  .removeEnvironment = {L"JAVA_HOME", L"ZELT_DIAGNOSE"}});
    const auto dialog = process.waitForCaption(L"JRE Not Found");
    ASSERT_TRUE(dialog) << toUtf8(process.describe());
    EXPECT_EQ(dialog->controlText(downloadLink), L"https://adoptium.net/");
    dialog->clickButton(IDCANCEL);
    EXPECT_EQ(process.waitForExit(), 0xFFFFFFFFu);
}

TEST_P(ExampleApplication, RunsTheMainClassOfTheJarAppendedToIt) {
    JavaApp app{L"Hello64.exe", exe};
    app.folder().copyFile(built + L"Hello64.ini", L"Hello64.ini");
    app.installRuntime(L"jre");
    const JavaRun run = app.run({.arguments = L"one \"two words\""});
    ASSERT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.report.bytes("archive.class"), "hello/Main");
    EXPECT_EQ(run.report.bytes("archive.path"), toUtf8(app.folder().exePath()));
    EXPECT_EQ(run.report.arguments(), (std::vector<std::u16string>{u"one", u"two words"}));
}

// Strict zip readers want the end record and its comment to end the file,
// and Authenticode wants the certificate table there: the comment covers the
// table, and the jar's offsets count from the file's first byte.
TEST_P(ExampleApplication, IsSignedWithItsJarEndingTheFileAsStrictReadersWant) {
    const auto image = readBytes(exe);
    ASSERT_TRUE(image && image->size() > 0x200);
    const std::string& bytes = *image;
    // PE32+: the security directory is the fifth data directory.
    const std::uint32_t security = little(bytes, 0x3C, 4) + 24 + 112 + 4 * 8;
    const std::uint32_t tableAt = little(bytes, security, 4);
    const std::uint32_t tableSize = little(bytes, security + 4, 4);
    ASSERT_GT(tableSize, 0u) << "not signed";
    EXPECT_EQ(std::uint64_t{tableAt} + tableSize, bytes.size());
    const std::size_t end = bytes.rfind(std::string("PK\x05\x06", 4), tableAt);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(end + 22 + little(bytes, end + 20, 2), bytes.size()) << "the comment does not reach the file's end";
    EXPECT_EQ(little(bytes, end + 16, 4), end - little(bytes, end + 12, 4)) << "offsets not counted from byte 0";
}

// The same launcher, signed without a jar (scripts/sign), runs the jar
// beside it.
TEST(ExampleLauncher, SignedWithoutItsJarRunsTheJarBesideIt) {
    const std::wstring signedAlone = exampleOutputFolder() + L"..\\signed-without-jar\\";
    JavaApp app{L"Hello64.exe", signedAlone + L"Hello64.exe"};
    app.folder().copyFile(signedAlone + L"hello.jar", L"hello.jar");
    app.folder().writeIni("[Java Runtime Environment]\r\nMain Class=hello.Main\r\n[Class Path]\r\nClass Path=hello.jar\r\n");
    app.installRuntime(L"jre");
    const JavaRun run = app.run();
    ASSERT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.report.bytes("archive.class"), "hello/Main");
    EXPECT_EQ(run.report.bytes("archive.path"), toUtf8(app.folder().path(L"hello.jar")));
}

}  // namespace
}  // namespace zelt::test
