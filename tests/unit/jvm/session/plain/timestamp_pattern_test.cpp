#include "jvm/session/plain/timestamp_pattern.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace zelt {
namespace {

// What the Windows formatting gives for 7 March 2024 15:05:09 in an English
// locale; a picture missing here makes the formatting fail.
const std::map<std::wstring, std::wstring> timePictures{
    {L"H", L"15"}, {L"HH", L"15"}, {L"h", L"3"}, {L"hh", L"03"}, {L"m", L"5"},
    {L"mm", L"05"}, {L"s", L"9"},  {L"ss", L"09"}, {L"t", L"P"}, {L"tt", L"PM"},
};
const std::map<std::wstring, std::wstring> datePictures{
    {L"d", L"7"},   {L"dd", L"07"},   {L"ddd", L"Thu"},   {L"M", L"3"},
    {L"MM", L"03"}, {L"MMM", L"Mar"}, {L"yy", L"24"},     {L"yyyy", L"2024"},
    {L"g", L"A.D."}, {L"gg", L"A.D."},
};

PictureFormat formatFrom(const std::map<std::wstring, std::wstring>& pictures,
                         std::vector<std::wstring>* calls = nullptr) {
    return [&pictures, calls](std::wstring_view picture) -> std::optional<std::wstring> {
        if (calls != nullptr) calls->emplace_back(picture);
        const auto found = pictures.find(std::wstring(picture));
        if (found == pictures.end()) return std::nullopt;
        return found->second;
    };
}

std::wstring expanded(std::wstring_view name, unsigned milliseconds = 42) {
    return expandTimestamp(name, milliseconds, formatFrom(timePictures), formatFrom(datePictures));
}

TEST(TimestampPattern, ExpandsThePatternBetweenTheFirstAndTheLastPercentSign) {
    const struct {
        const wchar_t* name;
        unsigned milliseconds;
        const wchar_t* expected;
    } cases[] = {
        {L"C:\\Logs\\run_%yyyy-MM-dd_HH.mm.ss.L%.log", 42, L"C:\\Logs\\run_2024-03-07_15.05.09.42.log"},
        {L"%L%", 0, L"0"},
        {L"%L.L%", 999, L"999.999"},
        {L"out_%ddd, MMM d yy%.txt", 42, L"out_Thu, Mar 7 24.txt"},
        // Signs inside the pattern and other characters are copied.
        {L"a%yyyy%b%MM%c", 42, L"a2024%b%03c"},
        {L"app.log", 42, L"app.log"},
        // One sign alone, or two together, give an empty pattern: the signs go.
        {L"app%.log", 42, L"app.log"},
        {L"app%%.log", 42, L"app.log"},
        // Text in quotes is literal, "''" a quote, an unclosed quote runs on.
        {L"%'at' HH'h'%", 42, L"at 15h"},
        {L"%'it''s' HH%", 42, L"it's 15"},
        {L"%''HH%", 42, L"15"},
        {L"%HH 'day%", 42, L"15 day"},
        // Every "L" is the milliseconds, even in quotes, as it is replaced first.
        {L"%'Log'%", 7, L"7og"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(expanded(c.name, c.milliseconds), c.expected) << testing::PrintToString(std::wstring(c.name));
    }
}

// A time marker or quoted text holds letters that are date pictures ("M" of
// "PM", "g" of "log"); they stay as the time formatting gave them.
TEST(TimestampPattern, WhatTheTimeFormattingGivesIsNotFormattedAgain) {
    EXPECT_EQ(expanded(L"run_%hh.mm tt%.log"), L"run_03.05 PM.log");
    EXPECT_EQ(expanded(L"%'daily' dd%"), L"daily 07");
    EXPECT_EQ(expanded(L"%'g' yyyy%"), L"g 2024");
}

TEST(TimestampPattern, EachRunOfOnePictureLetterIsFormattedOnceByItsKind) {
    std::vector<std::wstring> timeCalls;
    std::vector<std::wstring> dateCalls;
    EXPECT_EQ(expandTimestamp(L"%yyyyMMddHHmmss%", 1, formatFrom(timePictures, &timeCalls),
                              formatFrom(datePictures, &dateCalls)),
              L"20240307150509");
    EXPECT_EQ(timeCalls, (std::vector<std::wstring>{L"HH", L"mm", L"ss"}));
    EXPECT_EQ(dateCalls, (std::vector<std::wstring>{L"yyyy", L"MM", L"dd"}));
}

TEST(TimestampPattern, AFailedFormattingOrAnOverlongResultKeepsTheNameAsItWas) {
    EXPECT_EQ(expanded(L"out_%yyyy hhh%.log"), L"out_%yyyy hhh%.log");  // "hhh" fails here
    const std::wstring fits = L"%" + std::wstring(longestExpandedPattern - 4, L'x') + L"yyyy%";
    EXPECT_EQ(expanded(fits), std::wstring(longestExpandedPattern - 4, L'x') + L"2024");
    const std::wstring tooLong = L"%" + std::wstring(longestExpandedPattern - 3, L'x') + L"yyyy%";
    EXPECT_EQ(expanded(tooLong), tooLong);
}

TEST(TimestampPattern, ALongPatternIsGivenUpWithoutFormattingAllOfIt) {
    std::wstring name = L"%";
    for (int i = 0; i < 5000; ++i) name += L"d ";
    name += L"%";
    std::vector<std::wstring> dateCalls;
    EXPECT_EQ(expandTimestamp(name, 1, formatFrom(timePictures), formatFrom(datePictures, &dateCalls)), name);
    EXPECT_LE(dateCalls.size(), longestExpandedPattern);
}

TEST(TimestampPattern, ParsesTheFixedLaunchTime) {
    const std::optional<LaunchTime> time = parseLaunchTime(L"2024-03-07 15:05:09.042");
    ASSERT_TRUE(time);
    EXPECT_EQ(time->year, 2024u);
    EXPECT_EQ(time->month, 3u);
    EXPECT_EQ(time->day, 7u);
    EXPECT_EQ(time->hour, 15u);
    EXPECT_EQ(time->minute, 5u);
    EXPECT_EQ(time->second, 9u);
    EXPECT_EQ(time->milliseconds, 42u);
    for (const wchar_t* bad : {L"", L"2024-03-07 15:05:09", L"2024-13-07 15:05:09.042", L"2024-03-07T15:05:09.042",
                               L"2024-03-07 24:00:00.000", L"2024-03-07 15:05:09.04x"}) {
        EXPECT_FALSE(parseLaunchTime(bad)) << testing::PrintToString(std::wstring(bad));
    }
}

}  // namespace
}  // namespace zelt
