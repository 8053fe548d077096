// "Application ID": the launcher makes it the process's explicit
// AppUserModelID, and the Java program reads it back. Wine's shell answers
// both calls with stubs, so under Wine the launcher gets a shell of our own
// for them (tests/support/testshell), beside it and preferred by Wine for
// this executable's name only (Wine's per-application DLL overrides).
#include <gtest/gtest.h>

#include <optional>

#include "harness.h"
#include "java_app.h"

namespace zelt::test {
namespace {

// HRESULT_FROM_WIN32(ERROR_NOT_FOUND): the process has no explicit id.
constexpr char noId[] = "0x80070490";

TEST(ApplicationId, BecomesTheProcesssAppUserModelIdAndNothingChangesWithoutIt) {
    JavaApp app(L"AppIdTest.exe");
    app.installRuntime(L"rt");
    app.folder().writeFile(L"app.jar", "PK");
    std::optional<ScopedRegistryKey> overrides;
    if (runningUnderWine()) {
        app.folder().copyFile(testShellLibrary(), L"shell32.dll");
        overrides.emplace(L"Software\\Wine\\AppDefaults\\AppIdTest.exe\\DllOverrides", RegistryView::Default,
                          HKEY_CURRENT_USER);
        overrides->setString(L"shell32", L"native,builtin");
    }
    const struct {
        const char* application;
        const char* result;
        std::u16string id;
    } cases[] = {
        {"Application ID=Example.Zelt.App", "0x00000000", u"Example.Zelt.App"},
        {"Application ID=", noId, u""},
        {"", noId, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.application);
        app.folder().writeIni("[Java Runtime Environment]\r\nJRE Path=rt\r\nMain Class=zelt.test.Report\r\n"
                              "Virtual Machine Parameters=-Dzelt.test.recordAppId=true\r\n"
                              "[Class Path]\r\nClass Path=app.jar\r\n[Application]\r\n" +
                              std::string(c.application) + "\r\n");
        const JavaRun run = app.run();
        EXPECT_EQ(run.exitCode, 0u);
        EXPECT_EQ(run.report.value("appId.result"), c.result);
        EXPECT_EQ(run.report.units("appId"), c.id);
    }
}

}  // namespace
}  // namespace zelt::test
