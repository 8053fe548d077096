#include "exejar/zip_layout.h"

#include <gtest/gtest.h>

#include "base/plain/little_endian.h"
#include "fixtures.h"
#include "jar_file.h"

namespace zelt::exejar {
namespace {

using test::putLittle;
using zelt::test::jarWithEntries;

const std::string jar = jarWithEntries({"META-INF/MANIFEST.MF", "app/Main.class", "app/Other.class"});

std::size_t endOf(const std::string& bytes) { return bytes.size() - endRecordSize; }

TEST(AppendableJar, NamesWhatKeepsAJarFromBeingAppendedWhole) {
    std::string commented = jar;
    putLittle(commented, endOf(commented) + 20, 3, 2);
    commented += "abc";
    std::string movedDirectory = jar;
    putLittle(movedDirectory, endOf(jar) + 16, readLittle(jar, endOf(jar) + 16, 4) - 1, 4);
    std::string recounted = jar;
    putLittle(recounted, endOf(jar) + 8, 2, 2);
    putLittle(recounted, endOf(jar) + 10, 2, 2);
    std::string zip64 = jar;
    putLittle(zip64, endOf(jar) + 8, 0xFFFF, 2);
    putLittle(zip64, endOf(jar) + 10, 0xFFFF, 2);
    std::string lostLocal = jar;
    lostLocal[30 + 20 + 1] = 'X';  // the second entry's local header signature
    std::string misnamed = jar;
    misnamed[30] = 'm';  // the first local header's name

    const struct {
        const char* name;
        std::string bytes;
        const char* problem;  // "" when it can be appended
    } cases[] = {
        {"a jar", jar, ""},
        {"an empty jar", jarWithEntries({}).substr(0, 22), "does not begin with a zip entry"},
        {"too short", "PK\x03\x04", "is not a zip archive"},
        {"something in front", "MZ" + jar, "does not begin with a zip entry"},
        {"an archive comment", commented, "has a zip archive comment"},
        {"an archive comment, then padding", commented + "pad", "has a zip archive comment"},
        {"padding after it", jar + "x", ""},
        {"padding holding an end record's signature", jar + std::string("PK\x05\x06", 4) + std::string(30, '\0'), ""},
        {"padding beyond the last 64 KB", jar + std::string(70000, '\0'), "Java finds no zip end record"},
        {"a directory elsewhere", movedDirectory, "does not lie right before its end record"},
        {"a count that differs", recounted, "counts 2 entries, its central directory holds 3"},
        {"Zip64 counts", zip64, "Zip64"},
        {"a local header missing", lostLocal, "\"app/Main.class\" has no local header"},
        {"a local header of another name", misnamed, "\"META-INF/MANIFEST.MF\" has no local header"},
    };
    for (const auto& c : cases) {
        const std::string problem = appendableJarProblem(c.bytes);
        if (*c.problem == '\0') {
            EXPECT_EQ(problem, "") << c.name;
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;
        }
    }
}

// After relocation every offset counts from the file's first byte: the
// archive reads with offsets taken literally, behind any executable.
TEST(RelocatedJar, CountsEveryOffsetFromTheExecutablesFirstByte) {
    for (const std::size_t exeSize : {0u, 1u, 4096u, 70001u}) {
        const auto relocated = relocatedJar(jar, exeSize);
        ASSERT_TRUE(relocated.ok()) << relocated.problem;
        ASSERT_EQ(relocated.value.size(), jar.size());
        const std::string file = std::string(exeSize, 'x') + relocated.value;
        const auto archive = archiveEndingFile(file);
        ASSERT_TRUE(archive.ok()) << exeSize << ": " << archive.problem;
        EXPECT_EQ(archive.value.entries, 3);
        EXPECT_EQ(archive.value.directoryOffset, readLittle(jar, endOf(jar) + 16, 4) + exeSize);
        // Unmoved, the same jar counts from its own start, which a literal
        // reader does not find behind an executable.
        if (exeSize > 0) {
            EXPECT_FALSE(archiveEndingFile(std::string(exeSize, 'x') + jar).ok());
        }
    }
}

// Padding after the end record is no part of the archive: it is left out,
// so that the record ends the jar as signing needs.
TEST(RelocatedJar, LeavesOutBytesPaddedAfterTheEndRecord) {
    const auto relocated = relocatedJar(jar + std::string(100, '\0'), 4096);
    ASSERT_TRUE(relocated.ok()) << relocated.problem;
    EXPECT_EQ(relocated.value, relocatedJar(jar, 4096).value);
}

TEST(RelocatedJar, RefusesWhatCannotBeAppendedOrWouldNeedZip64) {
    EXPECT_FALSE(relocatedJar("MZ" + jar, 10).ok());
    const auto directoryOffset = readLittle(jar, endOf(jar) + 16, 4);
    const auto tooLarge = relocatedJar(jar, 0xFFFFFFFFu - directoryOffset);
    EXPECT_NE(tooLarge.problem.find("too large"), std::string::npos) << tooLarge.problem;
    EXPECT_TRUE(relocatedJar(jar, 0xFFFFFFFEu - directoryOffset).ok());
}

// The comment length set before signing makes the end record end the file
// once the signature is there, and only then.
TEST(ReservedComment, CoversExactlyTheBytesThatSigningAdds) {
    for (const std::uint64_t added : {1u, 1510u, 65535u}) {
        std::string file = std::string(512, 'x') + relocatedJar(jar, 512).value;
        ASSERT_EQ(reserveComment(file, added), "");
        EXPECT_FALSE(endRecordOf(file).has_value()) << "before signing";
        const std::string signedFile = file + std::string(added, '\0');
        const auto end = endRecordOf(signedFile);
        ASSERT_TRUE(end.has_value()) << added;
        EXPECT_EQ(end->at, file.size() - endRecordSize);
        EXPECT_TRUE(archiveEndingFile(signedFile).ok());
        EXPECT_FALSE(archiveEndingFile(signedFile + "!").ok()) << "one byte too many";
        EXPECT_FALSE(archiveEndingFile(signedFile.substr(0, signedFile.size() - 1)).ok()) << "one byte too few";
    }
    // Set again, as a second try of the signing step does.
    std::string file = jar;
    ASSERT_EQ(reserveComment(file, 100), "");
    ASSERT_EQ(reserveComment(file, 40), "");
    const std::string signedFile = file + std::string(40, '\0');
    EXPECT_EQ(endRecordOf(signedFile)->end(), signedFile.size());
}

TEST(ReservedComment, RefusesAFileWithoutItsEndRecordOrASignatureTooLarge) {
    std::string tooLarge = jar;
    EXPECT_NE(reserveComment(tooLarge, 65536).find("at most 65535"), std::string::npos);
    EXPECT_EQ(tooLarge, jar);
    std::string signedAlready = jar + std::string(16, '\0');
    EXPECT_NE(reserveComment(signedAlready, 16).find("does not end with a zip end record"), std::string::npos);
    std::string tiny = "PK";
    EXPECT_NE(reserveComment(tiny, 1), "");
}

// Java takes the last end record whose comment reaches the end, or that
// padding follows and whose directory and archive open where it says.
TEST(EndRecordOf, IsTheRecordJavaTakes) {
    std::string file = jar;
    putLittle(file, endOf(jar) + 20, 22 + 5, 2);
    std::string inner = jarWithEntries({"a"}).substr(jarWithEntries({"a"}).size() - endRecordSize);
    putLittle(inner, 20, 5, 2);
    file += inner + "12345";
    const auto end = endRecordOf(file);
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->at, jar.size());
    const auto padded = endRecordOf(jar + std::string("PK\x05\x06", 4) + std::string(30, '\0'));
    ASSERT_TRUE(padded.has_value());
    EXPECT_EQ(padded->at, endOf(jar));
    EXPECT_FALSE(endRecordOf("").has_value());
    EXPECT_FALSE(endRecordOf(std::string(100, '\0')).has_value());
}

TEST(ArchiveEndingFile, NamesAnArchiveThatAReaderCannotFollow) {
    const std::string exe(256, 'x');
    const std::string good = exe + relocatedJar(jar, exe.size()).value;
    std::string pastItself = good;
    putLittle(pastItself, endOf(good) + 16, static_cast<std::uint32_t>(good.size()), 4);
    std::string cutDirectory = good;
    putLittle(cutDirectory, endOf(good) + 12, readLittle(good, endOf(good) + 12, 4) - 1, 4);
    std::string hugeDirectory = good;
    putLittle(hugeDirectory, endOf(good) + 12, 0x7FFFFFFF, 4);
    std::string hugeName = good;
    putLittle(hugeName, endOf(good) - 61 + 28, 0xFFFF, 2);  // the last entry's name length

    const struct {
        const char* name;
        std::string bytes;
        const char* problem;
    } cases[] = {
        {"offsets from the jar's start", exe + jar, "count from byte 256"},
        {"a directory recorded past itself", pastItself, "past where it lies"},
        {"a directory one byte short", cutDirectory, "holds something else than entries"},
        {"a directory larger than the file", hugeDirectory, "before the file"},
        {"no end record", good.substr(0, good.size() - 1), "no zip end record"},
        {"a name running into the end record", hugeName, "runs into its end record"},
    };
    for (const auto& c : cases) {
        const auto archive = archiveEndingFile(c.bytes);
        EXPECT_NE(archive.problem.find(c.problem), std::string::npos) << c.name << ": " << archive.problem;
    }
}

}  // namespace
}  // namespace zelt::exejar
