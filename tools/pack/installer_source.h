#pragma once
// The WiX source of an application folder's MSI: every file installed per
// machine under Program Files\<Company>\<Product>, a Start-menu shortcut (and
// a desktop one when asked), file associations, the Apps & features entry and
// major upgrades that refuse a downgrade. Written in the WiX v3 form that
// both wixl and the WiX toolset accept, keeping to what wixl builds right
// (it has no ServiceConfig: no delayed start, no recovery actions):
// associations as plain registry rows (wixl drops a ProgId's icon), an
// explicit Upgrade table (it drops AllowSameVersionUpgrades), custom actions
// at explicit sequence numbers (it misplaces relative ones).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/outcome.h"
#include "pack/name_guid.h"

namespace zelt::pack {

struct FileAssociation {
    std::string extension;    // "hello", without its dot
    std::string description;  // "Hello Document"
};

// The main exe installed as a Windows service, as --install-service
// registers it, its event-log source too.
struct InstalledService {
    std::string name;
    std::string displayName;
    std::string description;
    bool automatic = true;  // at boot; false: on demand
    std::string account;    // "" for LocalSystem
    bool startOnInstall = false;
};

struct InstallerRequest {
    std::string productName;
    std::string company;
    std::string version;      // checked by msiVersionProblem
    Guid upgradeCode{};
    std::string exeName;      // the main exe, in the folder's top
    bool x64 = true;
    std::string iconSource;   // the .ico, as the source names it; "" for the exe's own icon
    std::string description;
    std::string helpUrl, updateUrl, aboutUrl;
    bool desktopShortcut = false;
    std::vector<FileAssociation> associations;
    std::optional<InstalledService> service;
    // The application folder's files and empty folders, relative, with "/".
    std::vector<std::string> files;
    std::vector<std::string> emptyFolders;
    // What the source puts before each file's relative path ("app/").
    std::string sourcePrefix;
    std::uint64_t sizeInBytes = 0;
};

// Why `version` cannot be an MSI's ProductVersion ("" when it can):
// major.minor.build[.revision], at most 255.255.65535.
std::string msiVersionProblem(const std::string& version);

// The next version for the Upgrade table's exclusive maximum, which then
// takes in this very version (a rebuild replaces it): 1.2.3 gives 1.2.4.
std::string nextBuildVersion(const std::string& version);

// Whether `extension` may name a file association: letters, digits, "_" and
// "-", no dot.
bool isAssociationExtension(const std::string& extension);

// The source; its problem when the request cannot make a sound MSI.
tools::Outcome<std::string> installerSource(const InstallerRequest& request);

}  // namespace zelt::pack
