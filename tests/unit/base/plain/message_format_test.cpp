#include "base/plain/message_format.h"

#include <gtest/gtest.h>

namespace zelt {
namespace {

TEST(MessageFormat, InsertsArgumentsVerbatim) {
    EXPECT_EQ(formatMessage(L"Failed to load Java VM library: %s (errno = %d).\n", {L"C:\\100%\\%d%s\\jvm.dll"}, 126),
              L"Failed to load Java VM library: C:\\100%\\%d%s\\jvm.dll (errno = 126).\n");
}

TEST(MessageFormat, FillsTwoTextsAndEmptyReasons) {
    EXPECT_EQ(formatMessage(L"JNI exception: %s\nReason: %s.\n", {L"failed to create the Java VM", L""}),
              L"JNI exception: failed to create the Java VM\nReason: .\n");
    EXPECT_EQ(formatMessage(L"version between %s and %s", {L"1.8", L"11"}), L"version between 1.8 and 11");
}

TEST(MessageFormat, NegativeNumbersAndStrayPercents) {
    EXPECT_EQ(formatMessage(L"%d", {}, -7), L"-7");
    EXPECT_EQ(formatMessage(L"50% %x %% %", {}), L"50% %x % %");
    EXPECT_EQ(formatMessage(L"%s and %s", {L"only"}), L"only and ");
}

TEST(MessageFormat, AnAddedLineGoesBelowWithOneBreak) {
    const struct {
        const wchar_t* message;
        const wchar_t* line;
        const wchar_t* result;
    } cases[] = {
        {L"Failed (errno = 193).\n", L"Why.\n", L"Failed (errno = 193).\nWhy.\n"},
        {L"Main class was not specified in INI file.", L"No file.\n", L"Main class was not specified in INI file.\nNo file.\n"},
        {L"Unchanged.\n", L"", L"Unchanged.\n"},
        {L"", L"Only.", L"Only."},
    };
    for (const auto& c : cases) EXPECT_EQ(withAddedLine(c.message, c.line), c.result) << c.message;
}

}  // namespace
}  // namespace zelt
