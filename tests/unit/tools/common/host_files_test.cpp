#include "common/host_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/host_path.h"

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

namespace zelt::tools {
namespace {

// Outside the ANSI code page of a Western Windows, and of every other one
// for some of it: a narrow path could not name it there.
const std::string unusualName = "Gr\xC3\xB6\xC3\x9F" "e \xD0\x96 \xE2\x9C\x93.bin";

class HostFilesTest : public ::testing::Test {
protected:
    HostFilesTest() {
        static std::atomic<int> count{0};
        folder_ = std::filesystem::temp_directory_path() /
                  ("zelt-host-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   std::to_string(count++));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    ~HostFilesTest() override {
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }

    // A UTF-8 path in the folder.
    std::string at(const std::string& name) const { return utf8Of(folder_) + "/" + name; }

    // What the folder holds, by UTF-8 name.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) found.push_back(utf8Of(entry.path().filename()));
        std::sort(found.begin(), found.end());
        return found;
    }

    std::filesystem::path folder_;
};

TEST_F(HostFilesTest, WriteAndReadFilesOfAnyName) {
    const std::string bytes("MZ\0\r\n\x1A\xFF", 7);
    ASSERT_TRUE(writeFile(at(unusualName), bytes));
    EXPECT_EQ(names(), std::vector<std::string>{unusualName});
    EXPECT_EQ(readFile(at(unusualName)), bytes);
    // The second write replaces the first.
    ASSERT_TRUE(writeFile(at(unusualName), "shorter"));
    EXPECT_EQ(readFile(at(unusualName)), "shorter");
    ASSERT_TRUE(writeFile(at(unusualName), ""));
    EXPECT_EQ(readFile(at(unusualName)), "");
    EXPECT_EQ(names(), std::vector<std::string>{unusualName});
    EXPECT_FALSE(readFile(at("missing.bin")));
}

TEST_F(HostFilesTest, AFileThatCannotBeWrittenLeavesNothing) {
    // A folder where the file should be: its entry stays as it was.
    std::filesystem::create_directories(pathOf(at("out.exe")) / "inside");
    EXPECT_FALSE(writeFile(at("out.exe"), "bytes"));
    EXPECT_FALSE(writeFile(at("no folder/out.exe"), "bytes"));
    EXPECT_EQ(names(), std::vector<std::string>{"out.exe"});
    EXPECT_TRUE(std::filesystem::is_directory(pathOf(at("out.exe")) / "inside"));
}

#ifndef _WIN32
// A limit on the size of files makes the write fail after the partial file
// was made, as a full disk would.
TEST_F(HostFilesTest, AWriteCutShortLeavesNoPartialFileAndTheOldFileWhole) {
    ASSERT_TRUE(writeFile(at("out.exe"), "the old launcher"));
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    rlimit small = limit;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = writeFile(at("out.exe"), std::string(1024 * 1024, 'x'));
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(names(), std::vector<std::string>{"out.exe"});
    EXPECT_EQ(readFile(at("out.exe")), "the old launcher");
}
#endif

}  // namespace
}  // namespace zelt::tools
