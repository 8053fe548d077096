#include "instance/plain/restart_record.h"

#include <gtest/gtest.h>

#include <iterator>

namespace zelt {
namespace {

TEST(RestartRecord, RoundTripsAndRefusesWhatItDidNotWrite) {
    const RestartRecord records[] = {
        {1234, 133000000000000000ull, {}},
        {4294967295u, 0, {5, 60'000, 18446744073709551615ull}},
        {8, 9, {1, 2, 3, 4, 5}},
    };
    for (const RestartRecord& record : records) {
        EXPECT_EQ(parseRestartRecord(formatRestartRecord(record)), record) << testing::PrintToString(
            formatRestartRecord(record));
    }
    EXPECT_EQ(formatRestartRecord({12, 34, {56, 78}}), L"12 34 56 78");
    const wchar_t* foreign[] = {
        L"", L"12", L"12 ", L" 12 34", L"12  34", L"12 34 ", L"12 -34", L"12 x", L"4294967296 1",
        L"1 18446744073709551616", L"1 2 3 4 5 6 7 8",  // more times than the limit keeps
    };
    for (const wchar_t* text : foreign) EXPECT_EQ(parseRestartRecord(text), std::nullopt) << text;
}

TEST(WaiterMark, RoundTripsAndRefusesWhatItDidNotWrite) {
    const WaiterMark marks[] = {{1234, 8}, {4294967295u, 4294967295u}, {0, 1}};
    for (const WaiterMark& mark : marks) {
        EXPECT_EQ(parseWaiterMark(formatWaiterMark(mark)), mark) << testing::PrintToString(formatWaiterMark(mark));
    }
    EXPECT_EQ(formatWaiterMark({12, 340}), L"12 340");
    const wchar_t* foreign[] = {
        L"", L"12", L"12 ", L" 12 34", L"12  34", L"12 34 56", L"12 -34", L"x 34",
        L"12 0",  // names no handle
        L"4294967296 8", L"1 4294967296",
    };
    for (const wchar_t* text : foreign) EXPECT_EQ(parseWaiterMark(text), std::nullopt) << text;
}

// Five restarts within any minute; older ones and times from another clock
// (after now) no longer count.
TEST(RestartRecord, AdmitsFiveRestartsWithinTheWindow) {
    const std::uint64_t now = 1'000'000;
    const struct {
        std::vector<std::uint64_t> times;
        std::optional<std::vector<std::uint64_t>> admitted;
    } cases[] = {
        {{}, std::vector<std::uint64_t>{now}},
        {{now - 1000}, std::vector<std::uint64_t>{now - 1000, now}},
        {{now - 4, now - 3, now - 2, now - 1}, std::vector<std::uint64_t>{now - 4, now - 3, now - 2, now - 1, now}},
        {{now - 5, now - 4, now - 3, now - 2, now - 1}, std::nullopt},
        {{now - 59'999, now - 4, now - 3, now - 2, now - 1}, std::nullopt},
        {{now - 60'000, now - 4, now - 3, now - 2, now - 1},
         std::vector<std::uint64_t>{now - 4, now - 3, now - 2, now - 1, now}},
        {{now + 1, now + 2, now + 3, now + 4, now + 5}, std::vector<std::uint64_t>{now}},
        {{0, 1, 2, 3, 4}, std::vector<std::uint64_t>{now}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(admitRestart(c.times, now), c.admitted) << testing::PrintToString(c.times);
    }
    EXPECT_EQ(admitRestart({0}, 10), (std::vector<std::uint64_t>{0, 10}));
}

TEST(EnvironmentEntries, AVariableIsReplacedWhereItIsOrAppended) {
    TextList entries{L"=C:=C:\\work", L"Path=C:\\bin", L"ZELT_RESTARTED=1 2"};
    setEnvironmentEntry(entries, L"zelt_restarted", L"3 4");
    setEnvironmentEntry(entries, L"NEW", L"");
    // "=C:" is the hidden current directory of drive C, not a variable "".
    setEnvironmentEntry(entries, L"C:", L"x");
    EXPECT_EQ(entries, (TextList{L"=C:=C:\\work", L"Path=C:\\bin", L"zelt_restarted=3 4", L"NEW=", L"C:=x"}));
    // Each entry ends with a zero, the block with one more (the literal's own).
    const wchar_t block[] = L"=C:=C:\\work\0Path=C:\\bin\0zelt_restarted=3 4\0NEW=\0C:=x\0";
    EXPECT_EQ(environmentBlock(entries), std::wstring(block, std::size(block)));
    EXPECT_EQ(environmentBlock({}), std::wstring(2, L'\0'));
}

}  // namespace
}  // namespace zelt
