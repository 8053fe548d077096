#pragma once
// A tool's command line: its words in UTF-8 on every system, the command
// they name and the options they begin with.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelt::tools {

// The words after the program's name. Windows hands a program its command
// line in UTF-16 (wmain); elsewhere the words are taken as they come.
#ifdef _WIN32
std::vector<std::string> argumentsOf(int argc, wchar_t** argv);
#else
std::vector<std::string> argumentsOf(int argc, char** argv);
#endif

// Whether the words are `command` and exactly `operands` words after it.
bool isCommand(std::span<const std::string> words, std::string_view command, std::size_t operands);

struct OptionRule {
    std::string_view name;  // "--jar"
    bool takesValue = false;
};

struct Option {
    std::string name;
    std::string value;  // empty for an option without one
};

struct LeadingOptions {
    std::vector<Option> options;  // in the order given
    std::size_t end = 0;          // the first word after them
    // The word at `end` begins with "--" but is none of the rules', or is
    // one without the value it takes.
    bool misused = false;
};

// The options that the words begin with: each word that begins with "--" is
// one of `rules`, followed by its value (any word) when it takes one; they
// end at the first word that does not begin with "--", or at one that
// misuses them.
LeadingOptions leadingOptions(std::span<const std::string> words, std::span<const OptionRule> rules);

}  // namespace zelt::tools
