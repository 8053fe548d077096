#include "common/arguments.h"

#include <algorithm>

#include "base/plain/unicode.h"

namespace zelt::tools {

#ifdef _WIN32
std::vector<std::string> argumentsOf(int argc, wchar_t** argv) {
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) words.push_back(toUtf8(argv[i]));
    return words;
}
#else
std::vector<std::string> argumentsOf(int argc, char** argv) { return std::vector<std::string>(argv + 1, argv + argc); }
#endif

bool isCommand(std::span<const std::string> words, std::string_view command, std::size_t operands) {
    return words.size() == operands + 1 && words[0] == command;
}

LeadingOptions leadingOptions(std::span<const std::string> words, std::span<const OptionRule> rules) {
    LeadingOptions found;
    std::size_t& at = found.end;
    while (at < words.size() && words[at].starts_with("--")) {
        const auto rule =
            std::find_if(rules.begin(), rules.end(), [&](const OptionRule& r) { return r.name == words[at]; });
        const bool valueMissing = rule != rules.end() && rule->takesValue && at + 1 == words.size();
        if (rule == rules.end() || valueMissing) {
            found.misused = true;
            break;
        }
        found.options.push_back({words[at], rule->takesValue ? words[at + 1] : std::string()});
        at += rule->takesValue ? 2 : 1;
    }
    return found;
}

}  // namespace zelt::tools
