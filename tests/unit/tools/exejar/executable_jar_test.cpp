#include "exejar/executable_jar.h"

#include <gtest/gtest.h>

#include "base/plain/little_endian.h"
#include "exejar/pe_certificates.h"
#include "exejar/zip_layout.h"
#include "fixtures.h"
#include "jar_file.h"

namespace zelt::exejar {
namespace {

using namespace test;
using zelt::test::jarWithEntries;

const std::string jar = jarWithEntries({"app/Main.class"});

std::string signature(const std::vector<std::string>& extensions = {extendedKeyUsage({codeSigningUsage})}) {
    return signedData({certificate({.subject = "Publisher", .extensions = extensions})}, "Test Root", "\x01");
}

// What the signing step does to a file with a zip at its end: reserve, sign.
std::string reservedAndSigned(std::string file, const std::string& entry) {
    const std::uint64_t padding = (8 - file.size() % 8) % 8;
    EXPECT_EQ(reserveComment(file, padding + entry.size()), "");
    return signedWith(file, entry);
}

std::string signedWithJar(const std::string& exe, const std::string& entry) {
    return reservedAndSigned(appendJar(exe, jar).value, entry);
}

TEST(CertificateTable, IsWhereTheSecurityDirectorySaysInBothKindsOfImage) {
    const struct {
        const char* name;
        std::string bytes;
        bool readable;
        CertificateTable table;
    } cases[] = {
        {"PE32+, unsigned", peImage(1024), true, {0, 0}},
        {"PE32+, signed", peImage(1024, 1000, 24), true, {1000, 24}},
        {"PE32, signed", peImage(1024, 512, 512, false), true, {512, 512}},
        {"a table past the end", peImage(1024, 1000, 25), false, {}},
        {"a table far past the end", peImage(1024, 0xFFFFFFF0u, 0x20), false, {}},
        {"no PE image", std::string(1024, 'M'), false, {}},
        {"cut off in its headers", peImage(1024).substr(0, peHeaders + 30), false, {}},
        {"empty", "", false, {}},
    };
    for (const auto& c : cases) {
        const auto table = certificateTable(c.bytes);
        ASSERT_EQ(table.ok(), c.readable) << c.name << ": " << table.problem;
        EXPECT_EQ(table.value.offset, c.table.offset) << c.name;
        EXPECT_EQ(table.value.size, c.table.size) << c.name;
    }
    std::string fewDirectories = peImage(1024, 1000, 24);
    putLittle(fewDirectories, peHeaders + 24 + 108, 4, 4);
    EXPECT_FALSE(certificateTable(fewDirectories).value.present()) << "no security directory among four";
}

TEST(AppendJar, AppendsOnlyToAnUnsignedImage) {
    const std::string exe = peImage(1001);
    const auto joined = appendJar(exe, jar);
    ASSERT_TRUE(joined.ok()) << joined.problem;
    EXPECT_EQ(joined.value.substr(0, exe.size()), exe);
    EXPECT_TRUE(archiveEndingFile(joined.value).ok());

    EXPECT_NE(appendJar(signedWith(exe, certificateEntry(signature())), jar).problem.find("signed already"),
              std::string::npos);
    EXPECT_NE(appendJar("plain text", jar).problem.find("not a PE image"), std::string::npos);
    EXPECT_NE(appendJar(exe, "MZ" + jar).problem.find("cannot be appended"), std::string::npos);
}

TEST(SignatureGrowth, IsThePaddingToEightBytesAndTheTableOfTheFileSignedEarlier) {
    const std::string earlier = signedWith(peImage(1000), std::string(1504, '\0'));
    for (const std::uint64_t size : {8000u, 8001u, 8007u}) {
        const auto growth = signatureGrowth(size, earlier);
        ASSERT_TRUE(growth.ok()) << growth.problem;
        EXPECT_EQ(growth.value, (8 - size % 8) % 8 + 1504) << size;
    }
    EXPECT_NE(signatureGrowth(100, peImage(1000)).problem.find("not signed"), std::string::npos);
}

TEST(CheckSignedExe, PassesTheLayoutThatTheSigningStepMakes) {
    const std::string entry = certificateEntry(signature());
    for (const std::size_t exeSize : {1000u, 1003u}) {
        const SignedExeCheck check = checkSignedExe(signedWithJar(peImage(exeSize), entry), true);
        EXPECT_TRUE(check.ok()) << exeSize << ": " << (check.ok() ? "" : check.problems.front());
        EXPECT_EQ(check.facts.size(), 4u);
    }
    EXPECT_TRUE(checkSignedExe(signedWith(peImage(1000), entry), false).ok());
}

TEST(CheckSignedExe, NamesEachWayTheResultFailsAReader) {
    const std::string entry = certificateEntry(signature());
    const std::string exe = peImage(1000);
    const std::string notCovered = signedWith(appendJar(exe, jar).value, entry);
    std::string misaligned = signedWith(exe, entry);
    putLittle(misaligned, peHeaders + 24 + 112 + 4 * 8, 1004, 4);
    putLittle(misaligned, peHeaders + 24 + 112 + 4 * 8 + 4, static_cast<std::uint32_t>(entry.size() - 4), 4);
    const std::string jarRelative = reservedAndSigned(exe + jar, entry);

    const struct {
        const char* name;
        std::string bytes;
        bool appendedJar;
        const char* problem;
    } cases[] = {
        {"not signed", exe, false, "not signed"},
        {"data after the signature", signedWith(exe, entry) + "tail", false, "4 bytes follow it"},
        {"a table off the 8-byte boundary", misaligned, false, "8-byte boundary"},
        {"a server's certificate", signedWith(exe, certificateEntry(signature({extendedKeyUsage({serverUsage})}))),
         false, "is not for code signing"},
        {"another kind of entry", signedWith(exe, certificateEntry(signature(), 1)), false, "no Authenticode"},
        {"a signature that is no SignedData", signedWith(exe, certificateEntry("garbage")), false, "no PKCS #7"},
        {"a jar whose comment was not set", notCovered, true, "no zip end record ends the file"},
        {"a jar counted from its own start", jarRelative, true, "offsets count from byte 1000"},
        {"no jar at all", signedWith(exe, entry), true, "does not read as a zip"},
    };
    for (const auto& c : cases) {
        const SignedExeCheck check = checkSignedExe(c.bytes, c.appendedJar);
        ASSERT_FALSE(check.ok()) << c.name;
        std::string problems;
        for (const std::string& problem : check.problems) problems += problem + "\n";
        EXPECT_NE(problems.find(c.problem), std::string::npos) << c.name << ": " << problems;
    }
}

}  // namespace
}  // namespace zelt::exejar
