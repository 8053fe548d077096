#pragma once
// Reads the report file that the test runtime writes (format in
// report_format.h, keys in README.md), for the scenario tests. Plain C++:
// builds for Windows and natively.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelt::testjvm {

struct ReportedOption {
    std::string text;  // the option's bytes as the VM received them
    bool extraInfo = false;
};

class TestReport {
public:
    static TestReport parse(std::string_view content);
    // An empty report when the file is missing or unreadable.
    static TestReport load(const std::filesystem::path& file);

    bool empty() const { return lines_.empty(); }
    bool has(std::string_view key) const;
    // The last value written for key, as written; empty when absent.
    std::string value(std::string_view key) const;
    // Every value written for key, in order.
    std::vector<std::string> values(std::string_view key) const;
    // The last value of a key in the bytes or units encoding, decoded.
    std::string bytes(std::string_view key) const;
    std::u16string units(std::string_view key) const;
    long long number(std::string_view key, long long fallback = -1) const;
    bool flag(std::string_view key) const;

    // The arguments main received (arg.N), the VM options in order
    // (option.N), and the arguments of the n-th secondaryMain call (from 1).
    std::vector<std::u16string> arguments() const;
    std::vector<ReportedOption> options() const;
    // Every option the VM parsed, in its order: the words of
    // JAVA_TOOL_OPTIONS (toolOption.N), the launcher's options, the words of
    // _JAVA_OPTIONS (javaOption.N).
    std::vector<std::string> parsedOptions() const;
    std::vector<std::u16string> secondaryArguments(int call) const;

    const std::vector<std::pair<std::string, std::string>>& lines() const { return lines_; }

private:
    std::vector<std::u16string> unitList(const std::string& prefix) const;

    std::vector<std::pair<std::string, std::string>> lines_;
};

}  // namespace zelt::testjvm
