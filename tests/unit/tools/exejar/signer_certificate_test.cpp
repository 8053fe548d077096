#include "exejar/signer_certificate.h"

#include <gtest/gtest.h>

#include "exejar/der.h"
#include "fixtures.h"

namespace zelt::exejar {
namespace {

using namespace test;

TEST(DerReader, ReadsEachLengthFormAndRefusesWhatIsCutOff) {
    const std::string longContent(300, 'a');
    const std::string indefinite = std::string("\x30\x80", 2) + encoded(0x02, "\x05") + encoded(0x04, "xy") + std::string(2, '\0');
    const std::string nestedIndefinite = std::string("\x30\x80\x30\x80", 4) + encoded(0x02, "\x05") + std::string(2, '\0') +
                                         encoded(0x02, "\x07") + std::string(2, '\0');
    const struct {
        const char* name;
        std::string bytes;
        bool readable;
        std::size_t contentSize;
        std::size_t wholeSize;
    } cases[] = {
        {"short form", encoded(0x04, "abc"), true, 3, 5},
        {"long form", encoded(0x04, longContent), true, 300, 304},
        {"empty", encoded(0x05, ""), true, 0, 2},
        {"indefinite", indefinite, true, 7, 11},
        {"indefinite inside indefinite", nestedIndefinite, true, 10, 14},
        {"cut content", encoded(0x04, "abc").substr(0, 4), false, 0, 0},
        {"cut length", std::string("\x04\x82\x01", 3), false, 0, 0},
        {"a length of five bytes", std::string("\x04\x85\x00\x00\x00\x00\x01", 7) + "a", false, 0, 0},
        {"indefinite primitive", std::string("\x04\x80\x00\x00", 4), false, 0, 0},
        {"indefinite without its end", std::string("\x30\x80", 2) + encoded(0x02, "\x05"), false, 0, 0},
        {"a high tag number", std::string("\x1F\x01\x00", 3), false, 0, 0},
        {"one byte", std::string("\x30", 1), false, 0, 0},
    };
    for (const auto& c : cases) {
        DerReader reader(c.bytes);
        const auto element = reader.next();
        ASSERT_EQ(element.has_value(), c.readable) << c.name;
        if (!element) continue;
        EXPECT_EQ(element->content.size(), c.contentSize) << c.name;
        EXPECT_EQ(element->whole.size(), c.wholeSize) << c.name;
    }
    // Nesting deeper than any certificate is refused, not followed.
    std::string deep = encoded(0x02, "\x01");
    for (int i = 0; i < 40; ++i) deep = std::string("\x30\x80", 2) + deep + std::string(2, '\0');
    EXPECT_FALSE(DerReader(deep).next().has_value());
}

TEST(DerReader, NextIfReadsOnlyTheTagAskedFor) {
    const std::string bytes = encoded(0x02, "\x01") + encoded(0x04, "x");
    DerReader reader(bytes);
    EXPECT_FALSE(reader.nextIf(0x04).has_value());
    EXPECT_TRUE(reader.nextIf(0x02).has_value());
    EXPECT_TRUE(reader.nextIf(0x04).has_value());
    EXPECT_TRUE(reader.atEnd());
    EXPECT_FALSE(reader.next().has_value());
}

TEST(SignerCertificate, IsTheCertificateWhoseIssuerAndSerialTheSignerNames) {
    const std::string root = certificate({.subject = "Test Root", .issuer = "Test Root", .serial = "\x01"});
    const std::string otherSerial =
        certificate({.subject = "Someone Else", .serial = "\x02", .extensions = {extendedKeyUsage({serverUsage})}});
    const std::string publisher =
        certificate({.subject = "Publisher", .serial = "\x03", .extensions = {extendedKeyUsage({codeSigningUsage})}});
    const auto found = signerCertificate(signedData({root, otherSerial, publisher}, "Test Root", "\x03"));
    ASSERT_TRUE(found.ok()) << found.problem;
    EXPECT_EQ(found.value.subject, "Publisher");
    EXPECT_TRUE(found.value.codeSigning);
    EXPECT_EQ(codeSigningProblem(found.value), "");

    const auto missing = signerCertificate(signedData({root, otherSerial}, "Test Root", "\x03"));
    EXPECT_NE(missing.problem.find("does not carry the certificate of its signer"), std::string::npos);
    const auto otherIssuer = signerCertificate(signedData({publisher}, "Another Root", "\x03"));
    EXPECT_FALSE(otherIssuer.ok());
}

// A certificate may sign code unless an extension it carries says otherwise.
TEST(SignerCertificate, MaySignCodeUnlessItsUsagesLeaveCodeSigningOut) {
    const struct {
        const char* name;
        std::vector<std::string> extensions;
        const char* problem;
    } cases[] = {
        {"code signing", {extendedKeyUsage({codeSigningUsage}), keyUsage(0x80)}, ""},
        {"code signing among others", {extendedKeyUsage({serverUsage, codeSigningUsage})}, ""},
        {"no usages at all", {}, ""},
        {"key usage alone", {keyUsage(0x80)}, ""},
        {"a server's certificate", {extendedKeyUsage({serverUsage})}, "does not list code signing"},
        {"an empty usage list", {extendedKeyUsage({})}, "does not list code signing"},
        {"keys only for encipherment", {keyUsage(0x20)}, "does not allow digital signatures"},
    };
    for (const auto& c : cases) {
        const std::string signer = certificate({.subject = "Publisher", .extensions = c.extensions});
        const auto found = signerCertificate(signedData({signer}, "Test Root", "\x01"));
        ASSERT_TRUE(found.ok()) << c.name << ": " << found.problem;
        const std::string problem = codeSigningProblem(found.value);
        if (*c.problem == '\0') {
            EXPECT_EQ(problem, "") << c.name;
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;
            EXPECT_NE(problem.find("\"Publisher\""), std::string::npos) << problem;
        }
    }
}

TEST(SignerCertificate, RefusesWhatIsNoSignedData) {
    const std::string good = signedData({certificate({.subject = "P"})}, "Test Root", "\x01");
    std::string otherType = good;
    otherType[good.find("\x07\x02") + 1] = '\x03';  // 1.2.840.113549.1.7.3, enveloped data
    const std::string cases[] = {"", "not DER at all", good.substr(0, good.size() - 1), otherType,
                                 sequence({oid("\x2A\x86\x48\x86\xF7\x0D\x01\x07\x02")})};
    for (const std::string& bytes : cases) {
        EXPECT_FALSE(signerCertificate(bytes).ok()) << bytes.size();
    }
}

TEST(SignerCertificate, ShowsItsSubjectSafely) {
    const std::string signer = certificate({.subject = "Evil\x1B[2J\nName", .extensions = {extendedKeyUsage({})}});
    const auto found = signerCertificate(signedData({signer}, "Test Root", "\x01"));
    ASSERT_TRUE(found.ok());
    EXPECT_EQ(found.value.subject, "Evil?[2J?Name");
}

}  // namespace
}  // namespace zelt::exejar
