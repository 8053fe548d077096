// zelt-exejar: the build's tool for a jar appended to an executable that is
// then signed. Run without arguments for its usage.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "common/arguments.h"
#include "common/host_files.h"
#include "common/host_path.h"
#include "common/tool.h"
#include "exejar/executable_jar.h"
#include "exejar/zip_layout.h"

namespace {

using namespace zelt::exejar;
using zelt::tools::failed;
using zelt::tools::pathOf;
using zelt::tools::readFile;
using zelt::tools::succeeded;
using zelt::tools::writeFile;

constexpr zelt::tools::Tool zeltExejar{
    "zelt-exejar",
    "usage:\n"
    "  zelt-exejar append EXE JAR OUTPUT\n"
    "      writes EXE followed by JAR, the jar's offsets counted from the file's first byte\n"
    "  zelt-exejar reserve FILE BYTES\n"
    "  zelt-exejar reserve FILE --like SIGNED\n"
    "      sets the zip comment length of FILE to cover the BYTES that signing will add, or as many\n"
    "      as signing added to SIGNED (a file signed the same way)\n"
    "  zelt-exejar check FILE [--jar]\n"
    "      checks a signed executable: its signature ends the file and its certificate may sign\n"
    "      code; with --jar, its appended jar reads as a zip whose end record's comment ends the file\n",
};

int fail(const std::string& subject, const std::string& problem) { return zeltExejar.fail(subject + ": " + problem); }

std::optional<std::uint64_t> count(const std::string& text) {
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    return std::stoull(text);
}

int append(const std::string& exePath, const std::string& jarPath, const std::string& output) {
    const auto exe = readFile(exePath);
    if (!exe) return fail(exePath, "cannot be read");
    const auto jar = readFile(jarPath);
    if (!jar) return fail(jarPath, "cannot be read");
    const auto joined = appendJar(*exe, *jar);
    if (!joined.ok()) return fail("cannot append " + jarPath + " to " + exePath, joined.problem);
    if (!writeFile(output, joined.value)) return fail(output, "cannot be written");
    return succeeded;
}

int reserve(const std::string& path, std::uint64_t bytes) {
    auto file = readFile(path);
    if (!file) return fail(path, "cannot be read");
    if (std::string problem = reserveComment(*file, bytes); !problem.empty()) return fail(path, problem);
    if (!writeFile(path, *file)) return fail(path, "cannot be written");
    std::printf("%s: its zip comment now covers the %llu bytes that signing adds\n", path.c_str(),
                static_cast<unsigned long long>(bytes));
    return succeeded;
}

int reserveLike(const std::string& path, const std::string& signedPath) {
    const auto signedEarlier = readFile(signedPath);
    if (!signedEarlier) return fail(signedPath, "cannot be read");
    std::error_code error;
    const auto size = std::filesystem::file_size(pathOf(path), error);
    if (error) return fail(path, "cannot be read");
    const auto growth = signatureGrowth(size, *signedEarlier);
    if (!growth.ok()) return fail(signedPath, growth.problem);
    return reserve(path, growth.value);
}

int check(const std::string& path, bool appendedJar) {
    const auto file = readFile(path);
    if (!file) return fail(path, "cannot be read");
    const SignedExeCheck result = checkSignedExe(*file, appendedJar);
    for (const std::string& problem : result.problems) fail(path, problem);
    if (!result.ok()) return failed;
    for (const std::string& fact : result.facts) std::printf("%s: %s\n", path.c_str(), fact.c_str());
    return succeeded;
}

}  // namespace

int zelt::tools::runTool(std::vector<std::string> arguments) {
    const auto command = [&](const char* name, std::size_t operands) {
        return zelt::tools::isCommand(arguments, name, operands);
    };
    if (command("append", 3)) return append(arguments[1], arguments[2], arguments[3]);
    if (command("reserve", 2)) {
        const auto bytes = count(arguments[2]);
        return bytes ? reserve(arguments[1], *bytes) : zeltExejar.misuse();
    }
    if (command("reserve", 3) && arguments[2] == "--like") return reserveLike(arguments[1], arguments[3]);
    if (command("check", 1)) return check(arguments[1], false);
    if (command("check", 2) && arguments[2] == "--jar") return check(arguments[1], true);
    return zeltExejar.misuse();
}
