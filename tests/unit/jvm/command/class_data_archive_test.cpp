#include "jvm/command/class_data_archive.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace zelt {
namespace {

// A runtime of generation 17 with its own archive, an application jar and
// the archive folders, all in one temporary folder.
class ClassDataArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreateDirectoryW(temp_.file(L"jdk").c_str(), nullptr);
        CreateDirectoryW(temp_.file(L"jdk\\bin").c_str(), nullptr);
        CreateDirectoryW(temp_.file(L"jdk\\bin\\server").c_str(), nullptr);
        temp_.write(L"jdk\\release", "JAVA_VERSION=\"17.0.15\"\n");
        temp_.write(L"jdk\\bin\\server\\classes.jsa", "base");
        temp_.write(L"app.jar", "jar");
        vm_.classDataFolders = {temp_.file(L"Product"), temp_.file(L"Product\\Class Data")};
    }

    TextList prepare(ClassDataArchive& archive, int feature = 17) {
        const ClassDataSources sources{vm_, library_, feature, false, options_, classPath_};
        return archive.prepare(sources, report_);
    }

    // What the VM was told to do with the archive, and where.
    static std::wstring archiveOf(const TextList& options, std::wstring_view option) {
        for (const std::wstring& text : options) {
            if (text.rfind(option, 0) == 0) return text.substr(option.size());
        }
        return {};
    }

    test::TempFolder temp_;
    VmSettings vm_;
    const std::wstring library_ = temp_.file(L"jdk\\bin\\server\\jvm.dll");
    const TextList options_{L"-Djava.class.path=" + temp_.file(L"app.jar;")};
    const std::wstring classPath_ = temp_.file(L"app.jar;");
    StartupReport report_{false};
};

// The first start has the VM write the archive and holds the lock; a second
// first start meanwhile leaves it alone; once recorded, starts map it; a
// truncated one is written again, never mapped.
TEST_F(ClassDataArchiveTest, WrittenOnceRecordedThenMapped) {
    std::wstring archive;
    {
        ClassDataArchive first;
        const TextList options = prepare(first);
        archive = archiveOf(options, L"-XX:ArchiveClassesAtExit=");
        ASSERT_FALSE(archive.empty());
        EXPECT_EQ(options.front(), L"-Xlog:cds*=off");
        EXPECT_EQ(archive.rfind(temp_.file(L"Product\\Class Data\\"), 0), 0u);

        ClassDataArchive second;
        EXPECT_TRUE(prepare(second).empty());

        temp_.write(archive.substr(temp_.path().size()), std::string(4096, 'a'));
        first.recordWritten();
    }
    ClassDataArchive later;
    EXPECT_EQ(archiveOf(prepare(later), L"-XX:SharedArchiveFile="), archive);

    temp_.write(archive.substr(temp_.path().size()), std::string(1000, 'a'));
    ClassDataArchive afterTruncation;
    EXPECT_EQ(archiveOf(prepare(afterTruncation), L"-XX:ArchiveClassesAtExit="), archive);
    EXPECT_EQ(GetFileAttributesW(archive.c_str()), INVALID_FILE_ATTRIBUTES);
}

// A changed jar is another archive: the one there is never mapped for it.
TEST_F(ClassDataArchiveTest, ChangedJarGetsAnArchiveOfItsOwn) {
    ClassDataArchive first;
    const std::wstring before = archiveOf(prepare(first), L"-XX:ArchiveClassesAtExit=");
    temp_.write(L"app.jar", "a longer jar");
    ClassDataArchive second;
    const std::wstring after = archiveOf(prepare(second), L"-XX:ArchiveClassesAtExit=");
    EXPECT_FALSE(after.empty());
    EXPECT_NE(before, after);
}

TEST_F(ClassDataArchiveTest, NothingWithoutTheRuntimesOwnArchiveOrFolder) {
    DeleteFileW(temp_.file(L"jdk\\bin\\server\\classes.jsa").c_str());
    ClassDataArchive withoutBase;
    EXPECT_TRUE(prepare(withoutBase).empty());
    temp_.write(L"jdk\\bin\\server\\classes.jsa", "base");
    vm_.classDataFolders.clear();
    ClassDataArchive withoutFolder;
    EXPECT_TRUE(prepare(withoutFolder).empty());
}

}  // namespace
}  // namespace zelt
