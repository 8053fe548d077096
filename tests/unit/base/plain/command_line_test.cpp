#include "base/plain/command_line.h"

#include <gtest/gtest.h>

namespace zelt {
namespace {

struct CommandLineCase {
    const wchar_t* commandLine;
    TextList expected;
};

// Q stands for a double quote and T for a tab, so the table reads like the
// command lines users type.
std::wstring spelled(const wchar_t* text) {
    std::wstring result(text);
    for (wchar_t& c : result) {
        if (c == L'Q') c = L'"';
        if (c == L'T') c = L'\t';
    }
    return result;
}

TEST(CommandLine, SplitsAsTheLauncherDefinesIt) {
    const CommandLineCase cases[] = {
        {L"QC:\\Program Files\\App\\app.exeQ -nosplash file.txt", {L"-nosplash", L"file.txt"}},
        {L"C:\\My App\\app.exe x", {L"App\\app.exe", L"x"}},
        {L"app.exe a  Qb cQ  d", {L"a", L"b c", L"d"}},
        {L"app.exe QQ", {L""}},
        {L"app.exe Q", {L""}},
        {L"app.exe Qabc", {L"abc"}},
        {L"app.exe Qa b", {L"a b"}},
        {L"app.exe QabQcd", {L"ab", L"cd"}},
        {L"app.exe aQb cQ", {L"aQb", L"cQ"}},
        {L"app.exe aTb", {L"aTb"}},
        {L"app.exe aT", {L"a"}},
        {L"  app.exe   a   ", {L"a"}},
        {L"app.exe", {}},
        {L"", {}},
        {L"QQ x", {L"x"}},
        {L"app.exe QaQ  QbQ", {L"a", L"b"}},
    };
    for (const auto& c : cases) {
        TextList expected;
        for (const auto& e : c.expected) expected.push_back(spelled(e.c_str()));
        EXPECT_EQ(argumentsFromCommandLine(spelled(c.commandLine)), expected) << "command line: " << c.commandLine;
    }
}

TEST(CommandLine, SplitAppendsWithoutClearingAndKeepsLeadingBlankAsEmptyArgument) {
    TextList list{L"first"};
    splitArguments(L" x", list);
    EXPECT_EQ(list, (TextList{L"first", L"", L"x"}));
    splitArguments(L"", list);
    EXPECT_EQ(list.size(), 3u);
}

TEST(CommandLine, OnlyTheExactSwitchesSuppressTheSplash) {
    EXPECT_FALSE(wantsSplash({L"a", L"-nosplash"}));
    EXPECT_FALSE(wantsSplash({L"/nosplash"}));
    EXPECT_TRUE(wantsSplash({}));
    EXPECT_TRUE(wantsSplash({L"-NOSPLASH", L"--nosplash", L"-nosplash=1", L"/NoSplash"}));
}

TEST(CommandLine, ServiceCommandsAreOnlyTheExactFirstWord) {
    EXPECT_EQ(serviceCommandOf({L"--install-service"}), ServiceCommand::Install);
    EXPECT_EQ(serviceCommandOf({L"--uninstall-service", L"more"}), ServiceCommand::Uninstall);
    EXPECT_EQ(serviceCommandOf({L"--start-service"}), ServiceCommand::Start);
    EXPECT_EQ(serviceCommandOf({L"--stop-service", L"--start-service"}), ServiceCommand::Stop);
    for (const TextList& other : {TextList{}, TextList{L"x", L"--install-service"}, TextList{L"--Install-Service"},
                                  TextList{L"/install-service"}, TextList{L"--install-service=1"},
                                  TextList{L"x", L"--stop-service"}, TextList{L"--Start-Service"}}) {
        EXPECT_EQ(serviceCommandOf(other), ServiceCommand::None) << (other.empty() ? L"" : other.front()).size();
    }
}

}  // namespace
}  // namespace zelt
