#include "jre/runtime_feature.h"

#include "base/plain/path.h"
#include "jre/plain/runtime_version.h"
#include "win/file_io.h"

namespace zelt {

int runtimeFeature(const std::wstring& jvmLibraryPath) {
    std::wstring home = cutAtLastBackslash(cutAtLastBackslash(cutAtLastBackslash(jvmLibraryPath)));
    for (int level = 0; level < 2 && !home.empty(); ++level) {
        const std::optional<JavaVersion> version =
            releaseFileVersion(readWholeFile(home + L"\\release", largestReleaseFile));
        if (version) return featureRelease(*version);
        home = cutAtLastBackslash(home);
    }
    return 0;
}

}  // namespace zelt
