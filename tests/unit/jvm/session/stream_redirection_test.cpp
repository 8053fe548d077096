#include "jvm/session/launch_time.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace zelt {
namespace {

class LaunchTimeTest : public ::testing::Test {
protected:
    void TearDown() override { SetEnvironmentVariableW(fixedLaunchTimeVariable, nullptr); }
};

TEST_F(LaunchTimeTest, TheFixedTimeWinsOverTheClockWhenItIsWellFormed) {
    ASSERT_TRUE(SetEnvironmentVariableW(fixedLaunchTimeVariable, L"2024-03-07 15:05:09.042"));
    const SYSTEMTIME fixed = launchTime();
    EXPECT_EQ(fixed.wYear, 2024);
    EXPECT_EQ(fixed.wMonth, 3);
    EXPECT_EQ(fixed.wDay, 7);
    EXPECT_EQ(fixed.wHour, 15);
    EXPECT_EQ(fixed.wMinute, 5);
    EXPECT_EQ(fixed.wSecond, 9);
    EXPECT_EQ(fixed.wMilliseconds, 42);

    SYSTEMTIME now{};
    GetLocalTime(&now);
    ASSERT_TRUE(SetEnvironmentVariableW(fixedLaunchTimeVariable, L"2024-03-07"));
    EXPECT_EQ(launchTime().wYear, now.wYear);
    SetEnvironmentVariableW(fixedLaunchTimeVariable, nullptr);
    EXPECT_EQ(launchTime().wYear, now.wYear);
}

TEST_F(LaunchTimeTest, TheWindowsFormattingFillsTheTimeStamp) {
    SYSTEMTIME time{};
    time.wYear = 2024;
    time.wMonth = 3;
    time.wDay = 7;
    time.wHour = 15;
    time.wMinute = 5;
    time.wSecond = 9;
    time.wMilliseconds = 42;
    std::wstring name = L"C:\\Logs\\run_%yyyy-MM-dd_HH.mm.ss.L%.log";
    expandTimestamp(name, time);
    EXPECT_EQ(name, L"C:\\Logs\\run_2024-03-07_15.05.09.42.log");

    name = L"C:\\Logs\\run_%'day' d, H 'h'%.log";
    expandTimestamp(name, time);
    EXPECT_EQ(name, L"C:\\Logs\\run_day 7, 15 h.log");
}

}  // namespace
}  // namespace zelt
