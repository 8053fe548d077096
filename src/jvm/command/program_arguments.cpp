#include "jvm/command/program_arguments.h"

#include "base/plain/command_line.h"
#include "win/environment.h"

namespace zelt {

TextList extraProgramArguments(const std::wstring& cmd) {
    TextList split;
    splitArguments(expandedEnvironment(cmd), split);
    TextList arguments;
    for (std::wstring& argument : split) {
        if (!argument.empty()) arguments.push_back(std::move(argument));
    }
    return arguments;
}

}  // namespace zelt
