// The MSI source: stable GUIDs, what it installs and where, and the requests
// that would make a broken package refused before wixl runs.
#include "pack/installer_source.h"

#include <gtest/gtest.h>

#include "pack/name_guid.h"

namespace zelt::pack {
namespace {

const Guid upgradeCode = *parseGuid("6A3E1D0C-1111-4A5B-9C2D-0123456789AB");

InstallerRequest request() {
    InstallerRequest r;
    r.productName = "My App";
    r.company = "Example & Co";
    r.version = "1.2.3";
    r.upgradeCode = upgradeCode;
    r.exeName = "MyApp.exe";
    r.files = {"MyApp.exe", "MyApp.ini", "lib/a.jar", "runtime/bin/server/jvm.dll"};
    r.emptyFolders = {"lib/plugins"};
    r.sourcePrefix = "../app/";
    r.associations = {{"myapp", "My App Document"}};
    return r;
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(NameGuid, DigestsAndGuidsAreTheStandardOnes) {
    const auto digest = sha1("abc");
    EXPECT_EQ(digest[0], 0xA9);
    EXPECT_EQ(digest[19], 0x9D);
    // As Python's uuid.uuid5 makes it: the same GUID for the same file in
    // every build, whichever tool builds the MSI.
    EXPECT_EQ(guidText(nameGuid(upgradeCode, "file:myapp.exe")), "4B21C26A-FED5-505B-8C94-0D48560848A6");
    EXPECT_EQ(parseGuid("{6a3e1d0c-1111-4a5b-9c2d-0123456789ab}"), upgradeCode);
    for (const char* text : {"", "6A3E1D0C11114A5B9C2D0123456789AB", "{6A3E1D0C-1111-4A5B-9C2D-0123456789AB",
                             "6A3E1D0C-1111-4A5B-9C2D-0123456789AG"}) {
        EXPECT_FALSE(parseGuid(text)) << text;
    }
}

TEST(InstallerSource, EveryFileAndEmptyFolderIsAComponentUnderProgramFiles) {
    const auto source = installerSource(request());
    ASSERT_TRUE(source.ok()) << source.problem;
    const std::string& wxs = source.value;
    EXPECT_NE(wxs.find("<Directory Id=\"ProgramFiles64Folder\">"), std::string::npos);
    EXPECT_NE(wxs.find("Name=\"Example &amp; Co\""), std::string::npos);
    for (const char* file : {"../app/MyApp.exe", "../app/MyApp.ini", "../app/lib/a.jar", "../app/runtime/bin/server/jvm.dll"}) {
        EXPECT_EQ(count(wxs, std::string("Source=\"") + file + "\""), 1u) << file;
    }
    // Each folder once, however many files it holds.
    EXPECT_EQ(count(wxs, "Name=\"lib\""), 1u);
    EXPECT_EQ(count(wxs, "Name=\"server\""), 1u);
    EXPECT_EQ(count(wxs, "<CreateFolder/><RemoveFolder"), 2u);  // lib/plugins and the company folder
    EXPECT_EQ(count(wxs, "Win64=\"yes\""), count(wxs, "<Component ") + 1);  // and the remembered folder's search
    EXPECT_EQ(count(wxs, "<ComponentRef "), count(wxs, "<Component "));
    EXPECT_NE(wxs.find("Guid=\"4B21C26A-FED5-505B-8C94-0D48560848A6\""), std::string::npos);
}

TEST(InstallerSource, AssociationsUpgradesAndShortcuts) {
    InstallerRequest r = request();
    const std::string wxs = installerSource(r).value;
    EXPECT_NE(wxs.find("Key=\"MyApp.myapp\\shell\\open\\command\" Type=\"string\" Value=\"&quot;[#MainExe]&quot; &quot;%1&quot;\""),
              std::string::npos);
    EXPECT_NE(wxs.find("Key=\".myapp\" Type=\"string\" Value=\"MyApp.myapp\""), std::string::npos);
    // A rebuild of the same version replaces it too: the maximum is exclusive.
    EXPECT_NE(wxs.find("Maximum=\"1.2.4\" Property=\"OLDERVERSIONFOUND\""), std::string::npos);
    EXPECT_NE(wxs.find("NOT NEWERVERSIONFOUND</Condition>"), std::string::npos);
    EXPECT_EQ(count(wxs, "<Shortcut "), 1u);
    r.desktopShortcut = true;
    r.x64 = false;
    const std::string both = installerSource(r).value;
    EXPECT_EQ(count(both, "<Shortcut "), 2u);
    EXPECT_NE(both.find("<Directory Id=\"ProgramFilesFolder\">"), std::string::npos);
    EXPECT_EQ(both.find("Win64"), std::string::npos);
}

// The main exe's component installs the service and its event-log source;
// the manager stops it for an upgrade and the removal, and starts it only
// when asked. No shortcut starts a second copy.
TEST(InstallerSource, AServiceIsInstalledWithTheExeAndRemovedWithIt) {
    InstallerRequest r = request();
    r.service = InstalledService{"Reports", "Report Server", "Answers \"requests\"", false, "", false};
    const std::string wxs = installerSource(r).value;
    EXPECT_NE(wxs.find("<ServiceInstall Id=\"AppService\" Name=\"Reports\" DisplayName=\"Report Server\" "
                       "Description=\"Answers &quot;requests&quot;\" Type=\"ownProcess\" Start=\"demand\" "
                       "ErrorControl=\"normal\" Vital=\"yes\"/>"),
              std::string::npos)
        << wxs;
    EXPECT_NE(wxs.find("<ServiceControl Id=\"AppServiceControl\" Name=\"Reports\" Stop=\"both\" Remove=\"uninstall\""),
              std::string::npos);
    EXPECT_NE(wxs.find("Key=\"SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\Reports\" "
                       "Name=\"EventMessageFile\" Type=\"string\" Value=\"[#MainExe]\""),
              std::string::npos);
    // Inside the exe's own component, which the service's command names.
    EXPECT_LT(wxs.find("File Id=\"MainExe\""), wxs.find("<ServiceInstall"));
    EXPECT_EQ(count(wxs, "<Shortcut "), 0u);
    r.service->automatic = true;
    r.service->account = "NT AUTHORITY\\LocalService";
    r.service->startOnInstall = true;
    const std::string started = installerSource(r).value;
    EXPECT_NE(started.find("Start=\"auto\" ErrorControl=\"normal\" Account=\"NT AUTHORITY\\LocalService\""), std::string::npos);
    EXPECT_NE(started.find("Start=\"install\" Stop=\"both\""), std::string::npos);
}

TEST(InstallerSource, RequestsThatMakeNoSoundPackageAreRefused) {
    const struct {
        const char* name;
        void (*change)(InstallerRequest&);
        const char* problem;
    } cases[] = {
        {"a qualifier", [](InstallerRequest& r) { r.version = "1.0.0-SNAPSHOT"; }, "is no MSI version"},
        {"a major above 255", [](InstallerRequest& r) { r.version = "256.0.0"; }, "is no MSI version"},
        {"a build above 65535", [](InstallerRequest& r) { r.version = "1.0.65536"; }, "is no MSI version"},
        {"two numbers", [](InstallerRequest& r) { r.version = "1.0"; }, "is no MSI version"},
        {"five numbers", [](InstallerRequest& r) { r.version = "1.0.0.0.1"; }, "is no MSI version"},
        {"a property reference", [](InstallerRequest& r) { r.productName = "My [App]"; }, "cannot use there"},
        {"a folder separator", [](InstallerRequest& r) { r.company = "A/B"; }, "cannot use there"},
        {"an extension with its dot", [](InstallerRequest& r) { r.associations = {{".txt", "Text"}}; }, "not one to associate"},
        {"an extension with a blank", [](InstallerRequest& r) { r.associations = {{"a b", "Text"}}; }, "not one to associate"},
        {"no main exe", [](InstallerRequest& r) { r.exeName = "Other.exe"; }, "holds no Other.exe"},
        {"a service with a desktop shortcut",
         [](InstallerRequest& r) {
             r.service = InstalledService{"Reports", "Reports", "", true, "", false};
             r.desktopShortcut = true;
         },
         "no desktop shortcut"},
        {"a service name with a separator",
         [](InstallerRequest& r) { r.service = InstalledService{"A\\B", "Reports", "", true, "", false}; }, "cannot use there"},
        {"a description with a property reference",
         [](InstallerRequest& r) { r.service = InstalledService{"Reports", "Reports", "[x]", true, "", false}; },
         "cannot use there"},
    };
    for (const auto& c : cases) {
        InstallerRequest r = request();
        c.change(r);
        const auto source = installerSource(r);
        EXPECT_NE(source.problem.find(c.problem), std::string::npos) << c.name << ": " << source.problem;
    }
    InstallerRequest fourth = request();
    fourth.version = "255.255.65535.65535";
    EXPECT_TRUE(installerSource(fourth).ok());
}

}  // namespace
}  // namespace zelt::pack
