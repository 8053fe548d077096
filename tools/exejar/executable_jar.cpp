#include "exejar/executable_jar.h"

#include "exejar/pe_certificates.h"
#include "exejar/signer_certificate.h"
#include "exejar/zip_layout.h"

namespace zelt::exejar {
namespace {

constexpr std::uint64_t tableAlignment = 8;

std::string bytesAt(std::uint64_t count, std::uint64_t at) {
    return std::to_string(count) + " bytes at byte " + std::to_string(at);
}

void checkSigner(std::string_view file, CertificateTable table, SignedExeCheck& check) {
    const auto signature = authenticodeSignature(file, table);
    if (!signature.ok()) {
        check.problems.push_back(signature.problem);
        return;
    }
    const auto signer = signerCertificate(signature.value);
    if (!signer.ok()) {
        check.problems.push_back(signer.problem);
        return;
    }
    if (std::string problem = codeSigningProblem(signer.value); !problem.empty()) {
        check.problems.push_back(problem);
        return;
    }
    const std::string name = signer.value.subject.empty() ? "its signer" : "\"" + signer.value.subject + "\"";
    check.facts.push_back("signed by " + name + ", a certificate for code signing");
}

void checkArchive(std::string_view file, CertificateTable table, SignedExeCheck& check) {
    const auto archive = archiveEndingFile(file);
    if (!archive.ok()) {
        check.problems.push_back("its appended jar does not read as a zip: " + archive.problem);
        return;
    }
    const EndRecord& end = archive.value;
    if (end.at + endRecordSize > table.offset) {
        check.problems.push_back("the zip end record that ends the file lies inside the certificate table");
        return;
    }
    check.facts.push_back("an appended jar of " + std::to_string(end.entries) +
                          " entries, its offsets counted from the file's first byte");
    check.facts.push_back("its zip end record at byte " + std::to_string(end.at) + " has a comment of " +
                          std::to_string(end.commentLength) + " bytes, which covers the certificate table");
}

}  // namespace

Outcome<std::string> appendJar(std::string_view exe, std::string_view jar) {
    using Result = Outcome<std::string>;
    const auto table = certificateTable(exe);
    if (!table.ok()) return Result::failure("the executable: " + table.problem);
    if (table.value.present()) {
        return Result::failure("the executable is signed already; append the jar to the unsigned executable, "
                               "then sign");
    }
    auto relocated = relocatedJar(jar, exe.size());
    if (!relocated.ok()) return Result::failure("the jar cannot be appended: " + relocated.problem);
    std::string result;
    result.reserve(exe.size() + jar.size());
    result.append(exe);
    result.append(relocated.value);
    return Result{std::move(result), {}};
}

Outcome<std::uint64_t> signatureGrowth(std::uint64_t unsignedSize, std::string_view signedEarlier) {
    using Result = Outcome<std::uint64_t>;
    const auto table = certificateTable(signedEarlier);
    if (!table.ok()) return Result::failure(table.problem);
    if (!table.value.present()) return Result::failure("it is not signed");
    const std::uint64_t padding = (tableAlignment - unsignedSize % tableAlignment) % tableAlignment;
    return Result{padding + table.value.size, {}};
}

SignedExeCheck checkSignedExe(std::string_view file, bool appendedJar) {
    SignedExeCheck check;
    const auto table = certificateTable(file);
    if (!table.ok()) {
        check.problems.push_back(table.problem);
        return check;
    }
    const CertificateTable& found = table.value;
    if (!found.present()) {
        check.problems.push_back("it is not signed");
        return check;
    }
    check.facts.push_back("a certificate table of " + bytesAt(found.size, found.offset));
    if (found.offset % tableAlignment != 0) {
        check.problems.push_back("its certificate table does not begin at an 8-byte boundary");
    }
    if (static_cast<std::uint64_t>(found.offset) + found.size != file.size()) {
        check.problems.push_back("its certificate table does not end the file (" +
                                 std::to_string(file.size() - found.offset - found.size) + " bytes follow it)");
    }
    checkSigner(file, found, check);
    if (appendedJar) checkArchive(file, found, check);
    return check;
}

}  // namespace zelt::exejar
