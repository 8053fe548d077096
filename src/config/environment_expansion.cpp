#include "config/environment_expansion.h"

#include <windows.h>

namespace zelt {

namespace {

// Another thread may change the environment between the size query and the
// expansion; each such change costs one more round, and a few are plenty.
constexpr int expansionRounds = 4;

// The expansion of text, or false when Windows reports a failure.
bool tryExpand(const std::wstring& text, std::wstring& expanded) {
    DWORD size = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
    for (int round = 0; round < expansionRounds && size != 0; ++round) {
        std::wstring buffer(size, L'\0');
        const DWORD needed = ExpandEnvironmentStringsW(text.c_str(), buffer.data(), size);
        if (needed == 0) return false;
        if (needed <= size) {
            // The result ends at its first zero character.
            expanded.assign(buffer.c_str());
            return true;
        }
        size = needed;
    }
    return false;
}

}  // namespace

void expandEnvironment(std::wstring& text) {
    std::wstring expanded;
    if (tryExpand(text, expanded)) text = std::move(expanded);
}

std::wstring expandedEnvironment(const std::wstring& text) {
    std::wstring expanded;
    tryExpand(text, expanded);
    return expanded;
}

}  // namespace zelt
