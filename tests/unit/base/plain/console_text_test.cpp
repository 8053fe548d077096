#include "base/plain/console_text.h"

#include <gtest/gtest.h>

namespace zelt {
namespace {

TEST(ConsoleText, MessageBecomesOnePrefixedLine) {
    const struct {
        const wchar_t* text;
        const wchar_t* line;
    } cases[] = {
        {L"Main class was not specified in INI file.", L"tool.exe: Main class was not specified in INI file.\r\n"},
        {L"JNI exception: failed to create the Java VM\nReason: .\n",
         L"tool.exe: JNI exception: failed to create the Java VM Reason: .\r\n"},
        {L"Could not find the main class a/B.\n", L"tool.exe: Could not find the main class a/B.\r\n"},
        {L"first\r\n\r\nsecond", L"tool.exe: first second\r\n"},
        {L"ends in a blank \n", L"tool.exe: ends in a blank\r\n"},
        {L"blank \nbefore and\n after", L"tool.exe: blank before and after\r\n"},
        {L"Please  download", L"tool.exe: Please  download\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(consoleMessageLine(L"tool.exe", c.text), c.line) << c.text;
}

TEST(ConsoleText, RuntimeNotFoundSaysWhatWhereAndHow) {
    const std::wstring text = runtimeNotFoundText({
        .executableName = L"tool.exe",
        .requirement = L"The Java Runtime Environment (JRE) was not found. Please  download and install a JRE "
                       L"(version 11 or later) from:",
        .downloadUrl = L"https://adoptium.net/",
        .settingsFile = L"C:\\Tools\\tool.ini",
    });
    EXPECT_EQ(text,
              L"tool.exe: The Java Runtime Environment (JRE) was not found. Please  download and install a JRE "
              L"(version 11 or later) from:\r\n"
              L"tool.exe:   https://adoptium.net/\r\n"
              L"tool.exe: To use a runtime that is installed already, write its folder as \"JRE Path\" in section "
              L"[Java Runtime Environment] of C:\\Tools\\tool.ini, or set the environment variable JAVA_HOME to it.\r\n");
}

}  // namespace
}  // namespace zelt
