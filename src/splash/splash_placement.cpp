#include "splash/splash_placement.h"

namespace zelt {

std::wstring splashLibraryCandidate(const std::wstring& jvmLibraryPath) {
    std::wstring folder = jvmLibraryPath;
    for (int level = 0; level < 2; ++level) {
        const size_t slash = folder.rfind(L'\\');
        if (slash != std::wstring::npos) folder.erase(slash);
    }
    if (folder.empty()) return {};
    if (folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
    return folder + splashLibraryName;
}

int centredOrigin(int screenSize, int size) {
    // Widened, so that extreme sizes cannot overflow the difference.
    return static_cast<int>((static_cast<long long>(screenSize) - size) / 2);
}

}  // namespace zelt
