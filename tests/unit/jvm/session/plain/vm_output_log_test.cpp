#include "jvm/session/plain/vm_output_log.h"

#include <gtest/gtest.h>

#include <thread>

namespace zelt {
namespace {

using Lines = std::vector<std::string>;

TEST(VmOutputLog, KeepsTheVmsLinesAsItWroteThemInPieces) {
    VmOutputLog log;
    log.add("Error: Could not create the Java Virtual Machine.\r\nError: A fatal");
    log.add(" exception has occurred. Program will exit.\n\n");
    log.add("Invalid maximum heap size: -Xmx0");
    EXPECT_EQ(log.lines(), (Lines{"Error: Could not create the Java Virtual Machine.",
                                  "Error: A fatal exception has occurred. Program will exit.",
                                  "Invalid maximum heap size: -Xmx0"}));
    EXPECT_EQ(log.lastLines(1), (Lines{"Invalid maximum heap size: -Xmx0"}));
}

TEST(VmOutputLog, KeepsOnlyTheLatestBytesAndNoHalfLine) {
    VmOutputLog log(16);
    log.add("first line\nsecond\n");
    log.add("third\n");
    EXPECT_EQ(log.lines(), (Lines{"second", "third"}));
    log.add(std::string(40, 'x') + "\nlast\n");
    EXPECT_EQ(log.lines(), (Lines{"last"}));
}

TEST(VmOutputLog, TakesWritesFromManyThreadsWhole) {
    VmOutputLog log(1 << 20);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&log] {
            for (int i = 0; i < 500; ++i) log.add("a line from a VM thread\n");
        });
    }
    for (std::thread& thread : threads) thread.join();
    const Lines lines = log.lines();
    EXPECT_EQ(lines.size(), 2000u);
    for (const std::string& line : lines) ASSERT_EQ(line, "a line from a VM thread");
}

}  // namespace
}  // namespace zelt
