#include "splash/plain/splash_placement.h"

#include "base/plain/path.h"

namespace zelt {

std::wstring splashLibraryCandidate(const std::wstring& jvmLibraryPath) {
    std::wstring folder = cutAtLastBackslash(cutAtLastBackslash(jvmLibraryPath));
    if (folder.empty()) return {};
    if (folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
    return folder + splashLibraryName;
}

int centredOrigin(int screenSize, int size) {
    // Widened, so that extreme sizes cannot overflow the difference.
    return static_cast<int>((static_cast<long long>(screenSize) - size) / 2);
}

}  // namespace zelt
