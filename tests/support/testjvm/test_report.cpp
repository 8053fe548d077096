#include "test_report.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "report_format.h"

namespace zelt::testjvm {

TestReport TestReport::parse(std::string_view content)
{
    TestReport report;
    while (!content.empty()) {
        std::size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        content = end == std::string_view::npos ? std::string_view() : content.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        report.lines_.emplace_back(std::string(line.substr(0, equals)), std::string(line.substr(equals + 1)));
    }
    return report;
}

TestReport TestReport::load(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::ostringstream content;
    content << in.rdbuf();
    return parse(content.str());
}

bool TestReport::has(std::string_view key) const
{
    for (const auto& [k, v] : lines_) {
        if (k == key) return true;
    }
    return false;
}

std::string TestReport::value(std::string_view key) const
{
    for (auto line = lines_.rbegin(); line != lines_.rend(); ++line) {
        if (line->first == key) return line->second;
    }
    return {};
}

std::vector<std::string> TestReport::values(std::string_view key) const
{
    std::vector<std::string> found;
    for (const auto& [k, v] : lines_) {
        if (k == key) found.push_back(v);
    }
    return found;
}

std::string TestReport::bytes(std::string_view key) const
{
    return decodeBytes(value(key));
}

std::u16string TestReport::units(std::string_view key) const
{
    return decodeUnits(value(key));
}

long long TestReport::number(std::string_view key, long long fallback) const
{
    std::string text = value(key);
    if (text.empty()) return fallback;
    char* end = nullptr;
    long long result = std::strtoll(text.c_str(), &end, 10);
    return end != nullptr && *end == '\0' ? result : fallback;
}

bool TestReport::flag(std::string_view key) const
{
    return value(key) == "1";
}

std::vector<std::u16string> TestReport::unitList(const std::string& prefix) const
{
    std::vector<std::u16string> list;
    long long count = number(prefix + "count", 0);
    for (long long i = 0; i < count; ++i) list.push_back(units(prefix + std::to_string(i)));
    return list;
}

std::vector<std::u16string> TestReport::arguments() const
{
    return unitList("arg.");
}

std::vector<ReportedOption> TestReport::options() const
{
    std::vector<ReportedOption> list;
    long long count = number("option.count", 0);
    for (long long i = 0; i < count; ++i) {
        std::string key = "option." + std::to_string(i);
        list.push_back(ReportedOption{bytes(key), flag(key + ".extraInfo")});
    }
    return list;
}

std::vector<std::string> TestReport::parsedOptions() const
{
    std::vector<std::string> list;
    const auto add = [&](const std::string& prefix) {
        const long long count = number(prefix + "count", 0);
        for (long long i = 0; i < count; ++i) list.push_back(bytes(prefix + std::to_string(i)));
    };
    add("toolOption.");
    add("option.");
    add("javaOption.");
    return list;
}

std::vector<std::u16string> TestReport::secondaryArguments(int call) const
{
    return unitList("secondary." + std::to_string(call) + ".arg.");
}

}  // namespace zelt::testjvm
