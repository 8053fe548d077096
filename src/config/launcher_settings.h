#pragma once
// The values the launch takes from its settings files.
#include <string>

#include "config/source_flags.h"
#include "jre/java_version.h"
#include "jre/jvm_library_choice.h"

namespace zelt {

struct LauncherSettings {
    std::wstring splashImage;
    std::wstring splashShadow;
    JvmType jvmType = JvmType::Default;
    std::wstring mainClass;  // with "/" between its parts
    JavaVersionRange versionRange;
    bool isService = false;
    RuntimeSourceFlags sources;
    VendorFlags vendors;
    bool classicRegistrySearch = false;  // "Registry Search" is "classic"
    std::wstring productName;
    std::wstring productCode;
    std::wstring jrePath;
    std::wstring libraryPath;
    std::wstring outputFile;
    std::wstring errorFile;
    bool appendOutput = false;
    bool appendError = false;
    std::wstring systemPath;
    std::wstring extraArguments;
    std::wstring pairProduct;
    bool waitForPair = false;
    bool failureCheck = false;
    bool overrideWorkingDir = false;
};

}  // namespace zelt
