#include "common/arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelt::tools {
namespace {

constexpr OptionRule rules[] = {{"--strict"}, {"--jar", true}, {"--app-folder", true}};

std::string describe(const LeadingOptions& found) {
    std::string text;
    for (const Option& option : found.options) text += option.name + "=" + option.value + " ";
    return text + "end " + std::to_string(found.end) + (found.misused ? " misused" : "");
}

TEST(LeadingOptions, TakeTheOptionsBeforeTheFirstOtherWord) {
    struct Case {
        std::vector<std::string> words;
        std::string found;
    };
    const Case cases[] = {
        {{}, "end 0"},
        {{"app.ini"}, "end 0"},
        {{"--strict", "app.ini", "--jar", "x"}, "--strict= end 1"},
        {{"--jar", "app.jar", "--strict", "a.ini", "b.ini"}, "--jar=app.jar --strict= end 3"},
        // A value is the word after its option, whatever it looks like.
        {{"--jar", "--strict"}, "--jar=--strict end 2"},
        {{"--strict", "--strict"}, "--strict= --strict= end 2"},
        {{"--app-folder", "", "x"}, "--app-folder= end 2"},
        // "-x" and "-" are words, not options.
        {{"-", "--strict"}, "end 0"},
        {{"--strict", "-jar", "x"}, "--strict= end 1"},
        // What stops the options there misuses them.
        {{"--strict", "--bogus", "app.ini"}, "--strict= end 1 misused"},
        {{"--jar"}, "end 0 misused"},
        {{"--strict", "--jar"}, "--strict= end 1 misused"},
        {{"--"}, "end 0 misused"},
        {{"--Strict"}, "end 0 misused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        EXPECT_EQ(describe(leadingOptions(c.words, rules)), c.found);
    }
}

TEST(IsCommand, NeedsTheCommandAndExactlyItsOperands) {
    const std::vector<std::string> words = {"check", "app.exe", "--jar"};
    EXPECT_TRUE(isCommand(words, "check", 2));
    EXPECT_FALSE(isCommand(words, "check", 1));
    EXPECT_FALSE(isCommand(words, "check", 3));
    EXPECT_FALSE(isCommand(words, "append", 2));
    EXPECT_FALSE(isCommand(std::vector<std::string>{}, "check", 0));
    EXPECT_TRUE(isCommand(std::vector<std::string>{"--list"}, "--list", 0));
}

#ifdef _WIN32
TEST(ArgumentsOf, AreTheWordsAfterTheProgramInUtf8) {
    wchar_t program[] = L"zelt-pack.exe";
    wchar_t name[] = L"\u0416 \u00FC.ini";
    wchar_t* argv[] = {program, name, nullptr};
    EXPECT_EQ(argumentsOf(2, argv), std::vector<std::string>{"\xD0\x96 \xC3\xBC.ini"});
}
#endif

}  // namespace
}  // namespace zelt::tools
