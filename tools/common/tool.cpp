#include "common/tool.h"

#include <cstdio>

namespace zelt::tools {

int Tool::fail(const std::string& problem) const {
    std::fprintf(stderr, "%s: %s\n", name, problem.c_str());
    return failed;
}

int Tool::misuse() const {
    std::fputs(usage, stderr);
    return misused;
}

}  // namespace zelt::tools
