#include "jvm/command/plain/java_options.h"
#include "config/plain/main_module.h"

#include <gtest/gtest.h>

namespace zelt {
namespace {

TEST(JoinModuleOptions, JoinsTheTwoWordFormsAsJavaDoes) {
    const struct {
        TextList options;
        TextList joined;
        std::wstring withoutValue;
    } cases[] = {
        {{L"-p", L"mods", L"--add-modules", L"a,b"}, {L"--module-path=mods", L"--add-modules=a,b"}, {}},
        {{L"--module-path", L"C:\\My Mods"}, {L"--module-path=C:\\My Mods"}, {}},
        {{L"--upgrade-module-path", L"up"}, {L"--upgrade-module-path=up"}, {}},
        {{L"--add-opens", L"java.base/java.lang=ALL-UNNAMED"}, {L"--add-opens=java.base/java.lang=ALL-UNNAMED"}, {}},
        {{L"--add-exports", L"m/p=n", L"--add-reads", L"m=n"}, {L"--add-exports=m/p=n", L"--add-reads=m=n"}, {}},
        {{L"--patch-module", L"m=p.jar", L"--limit-modules", L"m"}, {L"--patch-module=m=p.jar", L"--limit-modules=m"}, {}},
        {{L"--enable-native-access", L"ALL-UNNAMED"}, {L"--enable-native-access=ALL-UNNAMED"}, {}},
        // The one-word forms, and everything else, pass as they are.
        {{L"--module-path=mods", L"-Xmx1g", L"-Dp=-p"}, {L"--module-path=mods", L"-Xmx1g", L"-Dp=-p"}, {}},
        // The word after is taken whatever it looks like, as java takes it.
        {{L"-p", L"-Xmx1g"}, {L"--module-path=-Xmx1g"}, {}},
        // A two-word option at the end has lost its value.
        {{L"-Xmx1g", L"--add-opens"}, {L"-Xmx1g"}, L"--add-opens"},
        {{L"-p"}, {}, L"-p"},
        // Not module options: java would take these for others of its own.
        {{L"-P", L"x", L"--add-module", L"y"}, {L"-P", L"x", L"--add-module", L"y"}, {}},
    };
    for (const auto& c : cases) {
        const JoinedOptions joined = joinModuleOptions(c.options);
        EXPECT_EQ(joined.options, c.joined) << ::testing::PrintToString(c.options);
        EXPECT_EQ(joined.withoutValue, c.withoutValue) << ::testing::PrintToString(c.options);
    }
}

TEST(SplitJdkJavaOptions, SplitsAtWhiteSpaceOutsideQuotes) {
    const struct {
        std::wstring text;
        TextList words;
    } cases[] = {
        {L"", {}},
        {L"  \t\r\n ", {}},
        {L"-Xmx1g -Dx=1", {L"-Xmx1g", L"-Dx=1"}},
        {L"\t-Xmx1g\n\n-Dx=1 ", {L"-Xmx1g", L"-Dx=1"}},
        {L"-Dname=\"two words\" '-Dq=a \"b\"'", {L"-Dname=two words", L"-Dq=a \"b\""}},
        {L"\"\"", {L""}},
        {L"-Dopen=\"no end", {L"-Dopen=no end"}},
    };
    for (const auto& c : cases) EXPECT_EQ(splitJdkJavaOptions(c.text), c.words) << ::testing::PrintToString(c.text);
}

TEST(MainModuleOf, TellsAModuleFromAClassName) {
    const struct {
        std::wstring setting;
        std::optional<std::pair<std::wstring, std::wstring>> module;
    } cases[] = {
        {L"com.example.Main", std::nullopt},
        {L"com/example/Main", std::nullopt},
        {L"com/Main", std::nullopt},  // class com.Main, not module "com"
        {L"Main", std::nullopt},
        {L"my.app/com.example.Main", std::pair{L"my.app", L"com.example.Main"}},
        {L"app/com.example.Main", std::pair{L"app", L"com.example.Main"}},
        {L"my.app/", std::pair{L"my.app", L""}},
        {L"/com.example.Main", std::nullopt},
        {L"my.app/com/example/Main", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<MainModule> module = mainModuleOf(c.setting);
        ASSERT_EQ(module.has_value(), c.module.has_value()) << ::testing::PrintToString(c.setting);
        if (module) {
            EXPECT_EQ(module->module, c.module->first);
            EXPECT_EQ(module->mainClass, c.module->second);
        }
    }
}

}  // namespace
}  // namespace zelt
