#include "jvm/command/plain/memory_options.h"

#include <gtest/gtest.h>

namespace zelt {
namespace {

constexpr std::uint64_t gib = 1024u * 1024u * 1024u;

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
    const MemoryStatus big{std::uint64_t(64) * gib, 0};
    EXPECT_EQ(expanded(L"-Xmx50P", big), L"-Xmx33554432K");
}

// Sizes saturate at the width of the build instead of wrapping around: a
// 32-bit launcher on a 4.5 GB machine sees 4 GB, not 0.5 GB.
TEST(MemoryOptions, SaturateAtTheWidthOfTheBuild) {
    constexpr std::uint64_t width32 = 0xFFFFFFFFu;
    constexpr std::uint64_t width64 = ~std::uint64_t{0};
    const MemoryStatus machine{std::uint64_t(9) * gib / 2, std::uint64_t(64) * gib};
    const struct {
        const wchar_t* option;
        std::uint64_t limit;
        const wchar_t* expected;
    } cases[] = {
        {L"-Xmx50P", width32, L"-Xmx2097151K"},
        {L"-Xmx50P", width64, L"-Xmx2359296K"},
        {L"-Xmx200P", width32, L"-Xmx4194303K"},
        {L"-Xmx50T", width32, L"-Xmx2097151K"},
        {L"-Xms0:8192P", width32, L"-Xms4194303K"},
        {L"-Xmx99999999999999999999999P", width64, L"-Xmx18014398509481983K"},
        {L"-Xmx0:9007199254740992P", width64, L"-Xmx18014398509481983K"},
        {L"-Xmx50:0:18014398509481984P", width64, L"-Xmx2359296K"},
    };
    for (const auto& c : cases) {
        std::wstring option = c.option;
        expandRelativeMemoryOption(option, machine, c.limit);
        EXPECT_EQ(option, c.expected) << c.option << " within " << c.limit;
    }
    EXPECT_EQ(stackSizeFromOption(L"-Xss18014398509481985k", width64), width64);
    EXPECT_EQ(stackSizeFromOption(L"-Xss5g", width32), width32);
    EXPECT_EQ(readNumberList(L"-Xmx99999999999:1P", width32).numbers, (std::vector<std::uint64_t>{width32, 1}));
}

TEST(MemoryOptions, StackSizeOfXss) {
    const struct {
        const wchar_t* option;
        std::uint64_t expected;
    } cases[] = {
        {L"-Xss512k", 524288},  {L"-Xss2M", 2 * 1048576}, {L"-Xss1g", gib},   {L"-Xss64K", 65536},
        {L"-Xss=1m", 0},        {L"-Xss1:2m", 0},         {L"-Xss", 0},       {L"-Xssm", 0},
        {L"-Xss4096", 409},  // no unit: the last digit is read as the unit letter
        {L"-Xss20971K", 20971u * 1024u},
    };
    for (const auto& c : cases) EXPECT_EQ(stackSizeFromOption(c.option), c.expected) << c.option;
}

TEST(MemoryOptions, NumberLists) {
    EXPECT_EQ(readNumberList(L"-Xmx75:256:1024P").numbers, (std::vector<std::uint64_t>{75, 256, 1024}));
    EXPECT_EQ(readNumberList(L"-Xmx75:256:1024P").first, 4u);
    EXPECT_EQ(readNumberList(L"-Xmx::P").numbers, (std::vector<std::uint64_t>{0, 0, 0}));
    EXPECT_TRUE(readNumberList(L"-XmxP").numbers.empty());
    EXPECT_EQ(readNumberList(L"-XmxP").first, 5u);
}

}  // namespace
}  // namespace zelt
