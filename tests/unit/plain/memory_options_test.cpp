#include "jvm/memory_options.h"

#include <gtest/gtest.h>

namespace zelt {
namespace {

constexpr std::size_t gib = 1024u * 1024u * 1024u;

std::wstring expanded(std::wstring option, MemoryStatus memory) {
    if (isRelativeMemoryOption(option)) expandRelativeMemoryOption(option, memory);
    return option;
}

TEST(MemoryOptions, RelativeSizesBecomeKilobytes) {
    const MemoryStatus twoGib{2 * gib, 1536u * 1024u * 1024u};
    const struct {
        const wchar_t* option;
        const wchar_t* expected;
    } cases[] = {
        {L"-Xmx50P", L"-Xmx1048576K"},
        {L"-Xmx75:256:1024P", L"-Xmx1048576K"},  // capped by the upper bound
        {L"-Xms10:512P", L"-Xms524288K"},       // raised to the lower bound
        {L"-Xms10:4096:1024p", L"-Xms4194304K"},  // the lower bound wins a conflict
        {L"-Xmx40T", L"-Xmx629145K"},           // of the free address space
        {L"-Xss1P", L"-Xss20971K"},
        {L"-Xmx:P", L"-Xmx0K"},
        {L"-XmxP", L"-XmxP0K"},  // no number at all: the whole text is the head
        {L"-Xmx=50P", L"-Xmx=1048576K"},  // text before the first number is kept
        {L"-Xmx512m", L"-Xmx512m"},
        {L"-Xmx1g", L"-Xmx1g"},
        {L"-XMX50P", L"-XMX50P"},
        {L"-Xmn50P", L"-Xmn50P"},
        {L"-Xm", L"-Xm"},
    };
    for (const auto& c : cases) EXPECT_EQ(expanded(c.option, twoGib), c.expected) << c.option;
}

TEST(MemoryOptions, FullWidthOfTheBuild) {
    if (sizeof(std::size_t) < 8) GTEST_SKIP() << "64-bit sizes only";
    const MemoryStatus big{std::size_t(64) * gib, 0};
    EXPECT_EQ(expanded(L"-Xmx50P", big), L"-Xmx33554432K");
    // An absurd share wraps instead of overflowing (UBSan would stop here).
    const std::wstring absurd = expanded(L"-Xmx99999999999999999999999P", big);
    EXPECT_EQ(absurd.rfind(L"-Xmx", 0), 0u);
    EXPECT_EQ(absurd.back(), L'K');
}

TEST(MemoryOptions, StackSizeOfXss) {
    const struct {
        const wchar_t* option;
        std::size_t expected;
    } cases[] = {
        {L"-Xss512k", 524288},  {L"-Xss2M", 2 * 1048576}, {L"-Xss1g", gib},   {L"-Xss64K", 65536},
        {L"-Xss=1m", 0},        {L"-Xss1:2m", 0},         {L"-Xss", 0},       {L"-Xssm", 0},
        {L"-Xss4096", 409},  // no unit: the last digit is read as the unit letter
        {L"-Xss20971K", 20971u * 1024u},
    };
    for (const auto& c : cases) EXPECT_EQ(stackSizeFromOption(c.option), c.expected) << c.option;
}

TEST(MemoryOptions, NumberLists) {
    EXPECT_EQ(readNumberList(L"-Xmx75:256:1024P").numbers, (std::vector<std::size_t>{75, 256, 1024}));
    EXPECT_EQ(readNumberList(L"-Xmx75:256:1024P").first, 4u);
    EXPECT_EQ(readNumberList(L"-Xmx::P").numbers, (std::vector<std::size_t>{0, 0, 0}));
    EXPECT_TRUE(readNumberList(L"-XmxP").numbers.empty());
    EXPECT_EQ(readNumberList(L"-XmxP").first, 5u);
}

}  // namespace
}  // namespace zelt
