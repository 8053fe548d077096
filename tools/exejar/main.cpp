// zelt-exejar: the build's tool for a jar appended to an executable that is
// then signed. Run without arguments for its usage.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "exejar/executable_jar.h"
#include "exejar/zip_layout.h"

namespace {

using namespace zelt::exejar;

constexpr int succeeded = 0;
constexpr int failed = 1;
constexpr int misused = 2;

constexpr const char* usage =
    "usage:\n"
    "  zelt-exejar append EXE JAR OUTPUT\n"
    "      writes EXE followed by JAR, the jar's offsets counted from the file's first byte\n"
    "  zelt-exejar reserve FILE BYTES\n"
    "  zelt-exejar reserve FILE --like SIGNED\n"
    "      sets the zip comment length of FILE to cover the BYTES that signing will add, or as many\n"
    "      as signing added to SIGNED (a file signed the same way)\n"
    "  zelt-exejar check FILE [--jar]\n"
    "      checks a signed executable: its signature ends the file and its certificate may sign\n"
    "      code; with --jar, its appended jar reads as a zip whose end record's comment ends the file\n";

int fail(const std::string& subject, const std::string& problem) {
    std::fprintf(stderr, "zelt-exejar: %s: %s\n", subject.c_str(), problem.c_str());
    return failed;
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return std::nullopt;
    return bytes;
}

// Writes beside `path` first, so that a failed write leaves no part of a file.
bool writeFile(const std::string& path, const std::string& bytes) {
    const std::string partial = path + ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        file.close();
        if (!file) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    if (error) std::filesystem::remove(partial, error);
    return !error;
}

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
    const auto size = std::filesystem::file_size(path, error);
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

int misuse() {
    std::fputs(usage, stderr);
    return misused;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto command = [&](const char* name, std::size_t operands) {
        return arguments.size() == operands + 1 && arguments[0] == name;
    };
    if (command("append", 3)) return append(arguments[1], arguments[2], arguments[3]);
    if (command("reserve", 2)) {
        const auto bytes = count(arguments[2]);
        return bytes ? reserve(arguments[1], *bytes) : misuse();
    }
    if (command("reserve", 3) && arguments[2] == "--like") return reserveLike(arguments[1], arguments[3]);
    if (command("check", 1)) return check(arguments[1], false);
    if (command("check", 2) && arguments[2] == "--jar") return check(arguments[1], true);
    return misuse();
}
