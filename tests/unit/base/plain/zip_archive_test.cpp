#include "base/plain/zip_archive.h"

#include <gtest/gtest.h>

#include <string>

#include "jar_file.h"

namespace zelt {
namespace {

using test::JarEntry;
using test::jarWith;

const std::string text = "Manifest-Version: 1.0\r\nMain-Class: app.Main\r\n";
const std::vector<JarEntry> entries{
    {"stored.txt", text},
    {"deflated.txt", text + text + text, true},
    {"descriptor.txt", text, true, true},
    {"empty/", {}},
};

std::optional<ZipArchive> openBytes(const ByteView& view, ZipProblem& problem) {
    return ZipArchive::open(view, problem);
}

void expectEveryEntryReads(const std::string& file, const std::string& layout) {
    SCOPED_TRACE(layout);
    const ByteView view(file);
    ZipProblem problem = ZipProblem::None;
    const auto archive = openBytes(view, problem);
    ASSERT_TRUE(archive);
    ASSERT_EQ(archive->entries().size(), entries.size());
    for (const JarEntry& expected : entries) {
        const ZipEntry* entry = archive->find(expected.name);
        ASSERT_NE(entry, nullptr) << expected.name;
        const auto content = archive->read(*entry, problem);
        ASSERT_TRUE(content) << expected.name << " " << static_cast<int>(problem);
        EXPECT_EQ(*content, expected.content);
    }
    EXPECT_EQ(archive->find("missing"), nullptr);
}

// A signature after the archive, covered by the end record's comment: the
// padding to eight bytes, then the certificate table.
std::string signedAfter(std::string file, std::size_t padding, const std::string& table) {
    const std::size_t covered = padding + table.size();
    file[file.size() - 2] = static_cast<char>(covered & 0xFF);
    file[file.size() - 1] = static_cast<char>(covered >> 8);
    return file + std::string(padding, '\0') + table;
}

TEST(ZipArchive, ReadsEveryLayoutOfAJarAppendedToAnExecutable) {
    const std::string stub = "MZ" + std::string(4094, 'x');
    const std::string certificates = std::string("\x20\x01\0\0\0\x02\x02\0", 8) + std::string(280, 'c');
    expectEveryEntryReads(jarWith(entries), "a jar alone");
    expectEveryEntryReads(stub + jarWith(entries), "appended, offsets from the jar's own start");
    expectEveryEntryReads(stub + jarWith(entries, static_cast<std::uint32_t>(stub.size())),
                          "appended, offsets from the file's first byte");
    expectEveryEntryReads(signedAfter(stub + jarWith(entries, static_cast<std::uint32_t>(stub.size())), 6, certificates),
                          "signed: comment covers padding and certificate table");
    expectEveryEntryReads(signedAfter(stub + jarWith(entries), 0, certificates), "signed, offsets from the jar");
}

TEST(ZipArchive, TheArchiveStartFollowsTheDirectorysRecordedPosition) {
    const std::string stub(1000, 'x');
    for (const std::uint32_t base : {0u, 1000u}) {
        const std::string file = stub + jarWith(entries, base);
        const ByteView view(file);
        ZipProblem problem = ZipProblem::None;
        EXPECT_EQ(openBytes(view, problem)->archiveStart(), 1000u - base);
    }
}

void setLittle(std::string& bytes, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

struct BrokenArchive {
    const char* what;
    std::string bytes;
    ZipProblem problem;
};

// Where the end record and the first directory entry of a jar lie.
std::size_t endAt(const std::string& jar) { return jar.size() - 22; }
std::size_t directoryAt(const std::string& jar) {
    return static_cast<unsigned char>(jar[endAt(jar) + 16]) | static_cast<unsigned char>(jar[endAt(jar) + 17]) << 8;
}

std::string changed(std::string bytes, std::size_t at, std::uint32_t value, int size) {
    setLittle(bytes, at, value, size);
    return bytes;
}

// Bytes after the end record that its comment does not cover (padding some
// build tools and signing services add): Java takes such a record when a
// central directory and a local header stand where it says they begin.
TEST(ZipArchive, ReadsAJarWithBytesPaddedAfterItAsJavaDoes) {
    const std::string jar = jarWith(entries);
    const std::string stub = "MZ" + std::string(998, 'x');
    std::string commented = jar;
    commented[commented.size() - 2] = 5;
    commented += "hello";
    const std::string fakeRecord = std::string("PK\x05\x06", 4) + std::string(18, '\0');
    expectEveryEntryReads(jar + '\0', "padded by one byte");
    expectEveryEntryReads(jar + std::string(4096, '\0'), "padded by many bytes");
    expectEveryEntryReads(jar + std::string(65535, 'p'), "padded as far as a comment could reach");
    expectEveryEntryReads(jar + "pad" + fakeRecord + "pad", "padding holding an end record's signature");
    expectEveryEntryReads(commented + "padding", "a comment, then padding");
    expectEveryEntryReads(stub + jarWith(entries) + std::string(7, '\0'), "appended, from its own start, padded");
}

TEST(ZipArchive, RefusesPaddingAfterARecordThatOpensNoArchive) {
    const std::string jar = jarWith(entries);
    const std::string stub = "MZ" + std::string(998, 'x');
    const std::size_t end = endAt(jar);
    const BrokenArchive cases[] = {
        {"padded beyond the last 64 KB", jar + std::string(70000, 'p'), ZipProblem::NotAZip},
        {"no directory where the record says", changed(jar, end + 12, 10, 4) + "pad", ZipProblem::NotAZip},
        {"no local header where the archive begins", changed(jar, end + 16, 1, 4) + "pad", ZipProblem::NotAZip},
        {"a directory larger than the file", changed(jar, end + 12, 0x7FFFFFF0, 4) + "pad", ZipProblem::NotAZip},
        {"an empty archive, padded", jarWith({}) + "pad", ZipProblem::NotAZip},
        // Its offsets count from the executable's first byte, where Java
        // looks for a local header and finds the executable's.
        {"appended, from the file's first byte, padded",
         stub + jarWith(entries, static_cast<std::uint32_t>(stub.size())) + "pad", ZipProblem::NotAZip},
    };
    for (const BrokenArchive& c : cases) {
        const ByteView view(c.bytes);
        ZipProblem problem = ZipProblem::None;
        EXPECT_FALSE(openBytes(view, problem)) << c.what;
        EXPECT_EQ(problem, c.problem) << c.what;
    }
}

TEST(ZipArchive, RefusesArchivesItCannotTrust) {
    const std::string jar = jarWith(entries);
    const std::size_t end = endAt(jar);
    const BrokenArchive cases[] = {
        {"empty", "", ZipProblem::NotAZip},
        {"no end record", std::string(5000, 'x'), ZipProblem::NotAZip},
        {"comment longer than the file", changed(jar, end + 20, 5, 2), ZipProblem::NotAZip},
        {"directory larger than what precedes it", changed(jar, end + 12, 0x7FFFFFF0, 4), ZipProblem::Corrupt},
        {"directory offset past its position", changed(jar, end + 16, static_cast<std::uint32_t>(end), 4),
         ZipProblem::Corrupt},
        {"more entries than the directory holds", changed(changed(jar, end + 8, 9, 2), end + 10, 9, 2),
         ZipProblem::Corrupt},
        {"a name running past the directory", changed(jar, directoryAt(jar) + 28, 0xFFFF, 2), ZipProblem::Corrupt},
        {"several disks", changed(jar, end + 4, 1, 2), ZipProblem::SeveralDisks},
        {"Zip64 entry count", changed(changed(jar, end + 8, 0xFFFF, 2), end + 10, 0xFFFF, 2), ZipProblem::Zip64},
        {"Zip64 directory offset", changed(jar, end + 16, 0xFFFFFFFF, 4), ZipProblem::Zip64},
        {"Zip64 entry size", changed(jar, directoryAt(jar) + 24, 0xFFFFFFFF, 4), ZipProblem::Zip64},
    };
    for (const BrokenArchive& c : cases) {
        const ByteView view(c.bytes);
        ZipProblem problem = ZipProblem::None;
        EXPECT_FALSE(openBytes(view, problem)) << c.what;
        EXPECT_EQ(problem, c.problem) << c.what;
    }
}

TEST(ZipArchive, RefusesEntriesItCannotTrust) {
    // One deflated entry: its central header lies at the directory's start.
    const std::string text(3000, 'a');
    const std::string jar = jarWith({{"a.txt", text, true}});
    const std::size_t central = directoryAt(jar);
    const std::uint32_t packedSize = static_cast<unsigned char>(jar[central + 20]) |
                                     static_cast<unsigned char>(jar[central + 21]) << 8;
    const BrokenArchive cases[] = {
        {"encrypted", changed(jar, central + 8, 1, 2), ZipProblem::Unsupported},
        {"compressed with bzip2", changed(jar, central + 10, 12, 2), ZipProblem::Unsupported},
        {"wrong CRC", changed(jar, central + 16, 0x12345678, 4), ZipProblem::Corrupt},
        {"larger than its data inflates to", changed(jar, central + 24, 3001, 4), ZipProblem::Corrupt},
        {"smaller than its data inflates to", changed(jar, central + 24, 2999, 4), ZipProblem::Corrupt},
        {"a ratio no deflater reaches", changed(jar, central + 24, packedSize * 2000, 4), ZipProblem::Corrupt},
        {"beyond the size limit", changed(jar, central + 24, 0x7FFFFFFF, 4), ZipProblem::TooLarge},
        {"no local header where the directory says", changed(jar, central + 42, 7, 4), ZipProblem::Corrupt},
        {"data running past the file", changed(jar, central + 20, 0x10000, 4), ZipProblem::Corrupt},
        {"stored with two sizes", changed(changed(jar, central + 10, 0, 2), central + 24, 3000, 4),
         ZipProblem::Corrupt},
    };
    for (const BrokenArchive& c : cases) {
        const ByteView view(c.bytes);
        ZipProblem problem = ZipProblem::None;
        const auto archive = openBytes(view, problem);
        ASSERT_TRUE(archive) << c.what;
        EXPECT_FALSE(archive->read(archive->entries().front(), problem)) << c.what;
        EXPECT_EQ(problem, c.problem) << c.what;
    }
}

}  // namespace
}  // namespace zelt
