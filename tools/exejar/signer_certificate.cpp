#include "exejar/signer_certificate.h"

#include <algorithm>
#include <optional>

#include "exejar/der.h"

namespace zelt::exejar {
namespace {

using namespace std::string_view_literals;

// The contents of the object identifiers that matter here.
constexpr std::string_view signedDataOid = "\x2A\x86\x48\x86\xF7\x0D\x01\x07\x02"sv;  // 1.2.840.113549.1.7.2
constexpr std::string_view keyUsageOid = "\x55\x1D\x0F"sv;                           // 2.5.29.15
constexpr std::string_view extendedKeyUsageOid = "\x55\x1D\x25"sv;                   // 2.5.29.37
constexpr std::string_view codeSigningOid = "\x2B\x06\x01\x05\x05\x07\x03\x03"sv;    // 1.3.6.1.5.5.7.3.3
constexpr std::string_view commonNameOid = "\x55\x04\x03"sv;                         // 2.5.4.3
constexpr unsigned char digitalSignatureBit = 0x80;

struct SignerId {
    std::string_view issuer;  // whole elements, compared byte for byte
    std::string_view serial;
};

struct TbsFields {
    std::string_view issuer;
    std::string_view serial;
    DerElement subject;
    std::optional<DerElement> extensions;  // the SEQUENCE inside [3]
};

bool isOid(const std::optional<DerElement>& element, std::string_view oid) {
    return element && element->tag == der::objectIdentifier && element->content == oid;
}

// SignedData: version, digest algorithms, content, [0] certificates, [1]
// revocation lists, signer infos.
struct SignedDataFields {
    std::optional<DerElement> certificates;
    DerElement signerInfos;
};

std::optional<SignedDataFields> signedDataFields(std::string_view bytes) {
    DerReader outer(bytes);
    const auto contentInfo = outer.nextIf(der::sequence);
    if (!contentInfo) return std::nullopt;
    DerReader info = inside(*contentInfo);
    if (!isOid(info.next(), signedDataOid)) return std::nullopt;
    const auto explicitContent = info.nextIf(der::context(0));
    if (!explicitContent) return std::nullopt;
    DerReader wrapper = inside(*explicitContent);
    const auto signedData = wrapper.nextIf(der::sequence);
    if (!signedData) return std::nullopt;
    DerReader fields = inside(*signedData);
    if (!fields.nextIf(der::integer) || !fields.nextIf(der::set) || !fields.nextIf(der::sequence)) return std::nullopt;
    SignedDataFields result;
    result.certificates = fields.nextIf(der::context(0));
    fields.nextIf(der::context(1));
    const auto signerInfos = fields.nextIf(der::set);
    if (!signerInfos) return std::nullopt;
    result.signerInfos = *signerInfos;
    return result;
}

std::optional<SignerId> firstSigner(const DerElement& signerInfos) {
    DerReader infos = inside(signerInfos);
    const auto info = infos.nextIf(der::sequence);
    if (!info) return std::nullopt;
    DerReader fields = inside(*info);
    if (!fields.nextIf(der::integer)) return std::nullopt;
    const auto issuerAndSerial = fields.nextIf(der::sequence);
    if (!issuerAndSerial) return std::nullopt;
    DerReader id = inside(*issuerAndSerial);
    const auto issuer = id.nextIf(der::sequence);
    const auto serial = id.nextIf(der::integer);
    if (!issuer || !serial) return std::nullopt;
    return SignerId{issuer->whole, serial->whole};
}

// TBSCertificate: [0] version, serial, signature algorithm, issuer,
// validity, subject, public key, [1] and [2] unique ids, [3] extensions.
std::optional<TbsFields> tbsFields(const DerElement& certificate) {
    DerReader outer = inside(certificate);
    const auto tbs = outer.nextIf(der::sequence);
    if (!tbs) return std::nullopt;
    DerReader fields = inside(*tbs);
    fields.nextIf(der::context(0));
    const auto serial = fields.nextIf(der::integer);
    const bool algorithm = serial && fields.nextIf(der::sequence);
    const auto issuer = algorithm ? fields.nextIf(der::sequence) : std::nullopt;
    const bool validity = issuer && fields.nextIf(der::sequence);
    const auto subject = validity ? fields.nextIf(der::sequence) : std::nullopt;
    if (!subject || !fields.nextIf(der::sequence)) return std::nullopt;
    fields.nextIf(der::contextPrimitive(1));
    fields.nextIf(der::contextPrimitive(2));
    TbsFields result{issuer->whole, serial->whole, *subject, std::nullopt};
    if (const auto wrapper = fields.nextIf(der::context(3))) {
        DerReader inner = inside(*wrapper);
        result.extensions = inner.nextIf(der::sequence);
    }
    return result;
}

// Text from a certificate, safe to print: control characters become "?".
std::string printable(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }
    return result;
}

// The last common name of a Name, when it is a string of plain text.
std::string commonName(const DerElement& name) {
    constexpr std::uint8_t textTags[] = {0x0C, 0x13, 0x16};  // UTF8String, PrintableString, IA5String
    std::string found;
    DerReader sets = inside(name);
    while (const auto set = sets.nextIf(der::set)) {
        DerReader attributes = inside(*set);
        while (const auto attribute = attributes.nextIf(der::sequence)) {
            DerReader pair = inside(*attribute);
            if (!isOid(pair.next(), commonNameOid)) continue;
            const auto value = pair.next();
            if (value && std::find(std::begin(textTags), std::end(textTags), value->tag) != std::end(textTags)) {
                found = printable(value->content);
            }
        }
    }
    return found;
}

void readUsages(const DerElement& extensions, SignerCertificate& certificate) {
    DerReader list = inside(extensions);
    while (const auto extension = list.nextIf(der::sequence)) {
        DerReader fields = inside(*extension);
        const auto id = fields.next();
        fields.nextIf(der::boolean);  // critical
        const auto value = fields.nextIf(der::octetString);
        if (!value) continue;
        if (isOid(id, extendedKeyUsageOid)) {
            certificate.listsUsages = true;
            DerReader wrapper(value->content);
            if (const auto usages = wrapper.nextIf(der::sequence)) {
                DerReader oids = inside(*usages);
                while (const auto usage = oids.next()) {
                    if (isOid(usage, codeSigningOid)) certificate.codeSigning = true;
                }
            }
        } else if (isOid(id, keyUsageOid)) {
            DerReader wrapper(value->content);
            const auto bits = wrapper.nextIf(der::bitString);
            const bool signing = bits && bits->content.size() >= 2 &&
                                 (static_cast<unsigned char>(bits->content[1]) & digitalSignatureBit) != 0;
            certificate.keyUsageWithoutSigning = !signing;
        }
    }
}

}  // namespace

Outcome<SignerCertificate> signerCertificate(std::string_view signedData) {
    using Result = Outcome<SignerCertificate>;
    const auto fields = signedDataFields(signedData);
    if (!fields) return Result::failure("the signature is no PKCS #7 SignedData");
    const auto signer = firstSigner(fields->signerInfos);
    if (!signer) return Result::failure("the signature names no signer by issuer and serial number");
    if (fields->certificates) {
        DerReader certificates = inside(*fields->certificates);
        while (const auto certificate = certificates.nextIf(der::sequence)) {
            const auto tbs = tbsFields(*certificate);
            if (!tbs || tbs->issuer != signer->issuer || tbs->serial != signer->serial) continue;
            Result result;
            result.value.subject = commonName(tbs->subject);
            if (tbs->extensions) readUsages(*tbs->extensions, result.value);
            return result;
        }
    }
    return Result::failure("the signature does not carry the certificate of its signer");
}

std::string codeSigningProblem(const SignerCertificate& certificate) {
    const std::string name = certificate.subject.empty() ? "the signing certificate"
                                                         : "the certificate \"" + certificate.subject + "\"";
    if (certificate.listsUsages && !certificate.codeSigning) {
        return name + " is not for code signing: its extended key usage does not list code signing "
                      "(1.3.6.1.5.5.7.3.3)";
    }
    if (certificate.keyUsageWithoutSigning) {
        return name + " is not for code signing: its key usage does not allow digital signatures";
    }
    return {};
}

}  // namespace zelt::exejar
