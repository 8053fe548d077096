#include "jvm/command/class_data_archive.h"

#include <gtest/gtest.h>

#include <vector>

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

    void TearDown() override {
        SetEnvironmentVariableW(L"JAVA_TOOL_OPTIONS", nullptr);
        SetEnvironmentVariableW(L"_JAVA_OPTIONS", nullptr);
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

// The VM reads JAVA_TOOL_OPTIONS and _JAVA_OPTIONS itself; a larger heap
// there turns compressed class pointers off, and 13 to 18 then silently
// never map the archive nor write it again. Each value is an archive of its
// own; the same value, or none again, the same archive.
TEST_F(ClassDataArchiveTest, VariablesTheVmReadsItselfNameTheArchive) {
    // The archive a first start would have the VM write; its lock goes with it.
    const auto archiveWith = [this](const wchar_t* toolOptions, const wchar_t* javaOptions) {
        SetEnvironmentVariableW(L"JAVA_TOOL_OPTIONS", toolOptions);
        SetEnvironmentVariableW(L"_JAVA_OPTIONS", javaOptions);
        ClassDataArchive archive;
        return archiveOf(prepare(archive), L"-XX:ArchiveClassesAtExit=");
    };
    const std::vector<std::wstring> names{
        archiveWith(nullptr, nullptr), archiveWith(L"-Xmx40g", nullptr), archiveWith(L"-Xmx2g", nullptr),
        archiveWith(nullptr, L"-Xmx40g"), archiveWith(L"-Xmx2g", L"-Xmx40g"),
    };
    for (std::size_t i = 0; i < names.size(); ++i) {
        ASSERT_FALSE(names[i].empty()) << i;
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(names[j], names[i]) << j << " " << i;
    }
    // Set but empty, the VM reads nothing.
    EXPECT_EQ(archiveWith(L"", nullptr), names[0]);
    EXPECT_EQ(archiveWith(L"-Xmx2g", nullptr), names[2]);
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
