#include "pack/installer_source.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <tuple>

#include "base/plain/unicode.h"
#include "config/plain/service_settings.h"

namespace zelt::pack {
namespace {

using tools::Outcome;

std::string xmlText(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::string attribute(const std::string& name, const std::string& value) {
    return " " + name + "=\"" + xmlText(value) + "\"";
}

std::string hexDigest(const std::string& text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (const std::uint8_t byte : sha1(text)) {
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex.substr(0, 32);
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string parentOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string nameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Names that MSI formats ([Property]) or that cannot name a folder.
std::string nameProblem(const std::string& what, const std::string& name, bool folder) {
    if (name.empty()) return what + " is empty";
    const std::string refused = folder ? "[]{}\\/:*?\"<>|" : "[]{}";
    if (name.find_first_of(refused) != std::string::npos) {
        return what + " \"" + name + "\" holds one of " + refused + ", which the installer cannot use there";
    }
    return {};
}

// Writes the source, one component per file (its key path), the folders as
// the files name them.
class SourceWriter {
public:
    explicit SourceWriter(const InstallerRequest& request) : r_(request) {}
    std::string write();

private:
    std::string win64() const { return r_.x64 ? " Win64=\"yes\"" : ""; }
    std::string guidOf(const std::string& name) const { return guidText(nameGuid(r_.upgradeCode, name)); }
    std::string folderId(const std::string& folder) const { return folder.empty() ? "INSTALLDIR" : "D" + hexDigest(folder); }
    std::string productKey() const { return "Software\\" + r_.company + "\\" + r_.productName; }
    std::string component(const std::string& id, const std::string& guid, const std::string& body);
    void product();
    void upgrades();
    void entry();
    void folder(const std::string& path);
    std::string fileComponent(const std::string& file);
    std::string associations() const;
    std::string service() const;
    void shortcuts();

    const InstallerRequest& r_;
    std::string out_;
    std::vector<std::string> components_;
};

std::string SourceWriter::component(const std::string& id, const std::string& guid, const std::string& body) {
    components_.push_back(id);
    return "<Component" + attribute("Id", id) + attribute("Guid", guid) + win64() + ">" + body + "</Component>\n";
}

void SourceWriter::product() {
    out_ += "<Product Id=\"*\"" + attribute("Name", r_.productName) + " Language=\"1033\"" + attribute("Version", r_.version) +
            attribute("Manufacturer", r_.company) + attribute("UpgradeCode", guidText(r_.upgradeCode)) + ">\n";
    out_ += "<Package InstallerVersion=\"500\" Compressed=\"yes\" InstallScope=\"perMachine\"" +
            attribute("Description", r_.description.empty() ? r_.productName : r_.description) +
            attribute("Manufacturer", r_.company) + "/>\n";
    out_ += "<Media Id=\"1\" Cabinet=\"app.cab\" EmbedCab=\"yes\"/>\n";
}

// Every older version, and this one rebuilt, is removed first; a newer one
// makes the install stop with its text.
void SourceWriter::upgrades() {
    const std::string code = guidText(r_.upgradeCode);
    out_ += "<Upgrade" + attribute("Id", code) + ">\n";
    out_ += "<UpgradeVersion Minimum=\"0.0.0\" IncludeMinimum=\"yes\"" + attribute("Maximum", nextBuildVersion(r_.version)) +
            " Property=\"OLDERVERSIONFOUND\"/>\n";
    out_ += "<UpgradeVersion" + attribute("Minimum", r_.version) +
            " IncludeMinimum=\"no\" OnlyDetect=\"yes\" Property=\"NEWERVERSIONFOUND\"/>\n</Upgrade>\n";
    out_ += "<Condition Message=\"A newer version of [ProductName] is already installed. Remove it first to install "
            "this older version.\">NOT NEWERVERSIONFOUND</Condition>\n";
    // A folder given on the msiexec line stays the product's for upgrades
    // and the removal.
    out_ += "<Property Id=\"INSTALLDIR\"><RegistrySearch Id=\"RememberedInstallDir\" Root=\"HKLM\"" +
            attribute("Key", productKey()) + " Name=\"InstallDir\" Type=\"raw\"" + win64() + "/></Property>\n";
}

// The Apps & features entry.
void SourceWriter::entry() {
    const std::string iconId = r_.iconSource.empty() ? "AppIcon.exe" : "AppIcon.ico";
    const std::string iconSource = r_.iconSource.empty() ? r_.sourcePrefix + r_.exeName : r_.iconSource;
    out_ += "<Icon" + attribute("Id", iconId) + attribute("SourceFile", iconSource) + "/>\n";
    const auto property = [&](const std::string& id, const std::string& value) {
        if (!value.empty()) out_ += "<Property" + attribute("Id", id) + attribute("Value", value) + "/>\n";
    };
    property("ARPPRODUCTICON", iconId);
    property("ARPHELPLINK", r_.helpUrl);
    property("ARPURLUPDATEINFO", r_.updateUrl);
    property("ARPURLINFOABOUT", r_.aboutUrl);
    property("ARPCOMMENTS", r_.description);
    property("ARPNOMODIFY", "1");
    property("ARPNOREPAIR", "1");
    property("ARPSIZE", std::to_string((r_.sizeInBytes + 1023) / 1024));
    out_ += "<CustomAction Id=\"SetArpInstallLocation\" Property=\"ARPINSTALLLOCATION\" Value=\"[INSTALLDIR]\"/>\n";
    out_ += "<InstallExecuteSequence><RemoveExistingProducts After=\"InstallValidate\"/>"
            "<Custom Action=\"SetArpInstallLocation\" Sequence=\"1001\"/></InstallExecuteSequence>\n";
}

std::string SourceWriter::associations() const {
    const std::string stem = r_.exeName.substr(0, r_.exeName.rfind('.'));
    std::string rows;
    const auto row = [&](const std::string& key, const std::string& value) {
        rows += "<RegistryValue Root=\"HKCR\"" + attribute("Key", key) + " Type=\"string\"" + attribute("Value", value) + "/>";
    };
    for (const FileAssociation& a : r_.associations) {
        const std::string progId = stem + "." + a.extension;
        row("." + a.extension, progId);
        row(progId, a.description);
        row(progId + "\\DefaultIcon", "\"[#MainExe]\",0");
        row(progId + "\\shell\\open\\command", "\"[#MainExe]\" \"%1\"");
    }
    return rows;
}

// Stopped before an upgrade replaces its files and before the removal,
// removed with the product; its event-log source is the exe's message table,
// as --install-service registers it (a plain string: wixl writes an
// expandable one as a plain one anyway).
std::string SourceWriter::service() const {
    if (!r_.service) return {};
    const InstalledService& s = *r_.service;
    std::string rows = "<ServiceInstall Id=\"AppService\"" + attribute("Name", s.name) + attribute("DisplayName", s.displayName);
    if (!s.description.empty()) rows += attribute("Description", s.description);
    rows += " Type=\"ownProcess\"" + attribute("Start", s.automatic ? "auto" : "demand") + " ErrorControl=\"normal\"";
    if (!s.account.empty()) rows += attribute("Account", s.account);
    rows += " Vital=\"yes\"/>";
    rows += "<ServiceControl Id=\"AppServiceControl\"" + attribute("Name", s.name) +
            std::string(s.startOnInstall ? " Start=\"install\"" : "") + " Stop=\"both\" Remove=\"uninstall\" Wait=\"yes\"/>";
    const std::string key = toUtf8(eventSourceKey(fromUtf8(s.name)));
    rows += "<RegistryValue Root=\"HKLM\"" + attribute("Key", key) +
            " Name=\"EventMessageFile\" Type=\"string\" Value=\"[#MainExe]\"/>";
    rows += "<RegistryValue Root=\"HKLM\"" + attribute("Key", key) + " Name=\"TypesSupported\" Type=\"integer\" Value=\"7\"/>";
    return rows;
}

std::string SourceWriter::fileComponent(const std::string& file) {
    const bool main = file == r_.exeName;
    const std::string fileId = main ? "MainExe" : "F" + hexDigest(file);
    std::string body = "<File" + attribute("Id", fileId) + attribute("Name", nameOf(file)) +
                       attribute("Source", r_.sourcePrefix + file) + " KeyPath=\"yes\"/>";
    if (main) {
        body += "<RegistryValue Root=\"HKLM\"" + attribute("Key", productKey()) +
                " Name=\"InstallDir\" Type=\"string\" Value=\"[INSTALLDIR]\"/>" + associations() + service();
    }
    return component("C" + hexDigest("file:" + file), guidOf("file:" + lowered(file)), body);
}

void SourceWriter::folder(const std::string& path) {
    std::set<std::string> children;
    const auto childOf = [&](const std::string& p) {
        for (std::string at = p; !at.empty(); at = parentOf(at)) {
            if (parentOf(at) == path) return at;
        }
        return std::string();
    };
    for (const std::string& file : r_.files) {
        if (parentOf(file) == path) out_ += fileComponent(file);
        else if (const std::string child = childOf(parentOf(file)); !child.empty()) children.insert(child);
    }
    for (const std::string& empty : r_.emptyFolders) {
        if (empty == path) {
            // Appended rather than "C" + ...: GCC 12 warns (-Wrestrict) about
            // the insert at the front of a temporary.
            std::string id = "C";
            id += hexDigest("folder:" + empty);
            std::string removal = "R";
            removal += hexDigest(empty);
            std::string body = "<CreateFolder/><RemoveFolder";
            body += attribute("Id", removal);
            body += " On=\"uninstall\"/>";
            out_ += component(id, guidOf("folder:" + lowered(empty)), body);
        } else if (const std::string child = childOf(empty); !child.empty()) {
            children.insert(child);
        }
    }
    for (const std::string& child : children) {
        out_ += "<Directory" + attribute("Id", folderId(child)) + attribute("Name", nameOf(child)) + ">\n";
        folder(child);
        out_ += "</Directory>\n";
    }
}

void SourceWriter::shortcuts() {
    const std::string icon = r_.iconSource.empty() ? "AppIcon.exe" : "AppIcon.ico";
    const auto shortcut = [&](const std::string& id, const std::string& extra, const std::string& keyName) {
        const std::string body = "<Shortcut" + attribute("Id", id + "Lnk") + attribute("Name", r_.productName) +
                                 attribute("Description", r_.description.empty() ? r_.productName : r_.description) +
                                 " Target=\"[#MainExe]\" WorkingDirectory=\"INSTALLDIR\"" + attribute("Icon", icon) +
                                 " IconIndex=\"0\"/>" + extra + "<RegistryValue Root=\"HKCU\"" +
                                 attribute("Key", productKey()) + attribute("Name", keyName) +
                                 " Type=\"integer\" Value=\"1\" KeyPath=\"yes\"/>";
        return component(id, guidOf("shortcut:" + lowered(keyName)), body);
    };
    out_ += "<DirectoryRef Id=\"AppMenuDir\">\n" +
            shortcut("StartMenuShortcut", "<RemoveFolder Id=\"RemoveAppMenuDir\" On=\"uninstall\"/>", "StartMenuShortcut") +
            "</DirectoryRef>\n";
    if (r_.desktopShortcut) {
        out_ += "<DirectoryRef Id=\"DesktopFolder\">\n" + shortcut("DesktopShortcut", "", "DesktopShortcut") +
                "</DirectoryRef>\n";
    }
}

std::string SourceWriter::write() {
    out_ = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Wix xmlns=\"http://schemas.microsoft.com/wix/2006/wi\">\n";
    product();
    upgrades();
    entry();
    out_ += "<Directory Id=\"TARGETDIR\" Name=\"SourceDir\">\n<Directory Id=\"" +
            std::string(r_.x64 ? "ProgramFiles64Folder" : "ProgramFilesFolder") + "\">\n<Directory Id=\"CompanyDir\"" +
            attribute("Name", r_.company) + ">\n";
    // An empty company folder stays behind unless a component removes it.
    out_ += component("CompanyDirComponent", guidOf("folder:" + lowered(r_.company)),
                      "<CreateFolder/><RemoveFolder Id=\"RemoveCompanyDir\" On=\"uninstall\"/>");
    out_ += "<Directory Id=\"INSTALLDIR\"" + attribute("Name", r_.productName) + ">\n";
    folder("");
    out_ += "</Directory>\n</Directory>\n</Directory>\n<Directory Id=\"ProgramMenuFolder\"><Directory Id=\"AppMenuDir\"" +
            attribute("Name", r_.productName) + "/></Directory>\n<Directory Id=\"DesktopFolder\"/>\n</Directory>\n";
    // A service's exe started from a shortcut would run a second server in
    // the foreground.
    if (!r_.service) shortcuts();
    out_ += "<Feature Id=\"Main\"" + attribute("Title", r_.productName) + " Level=\"1\">\n";
    for (const std::string& id : components_) out_ += "<ComponentRef" + attribute("Id", id) + "/>\n";
    out_ += "</Feature>\n</Product>\n</Wix>\n";
    return out_;
}

bool versionNumbers(const std::string& version, std::vector<unsigned long>& numbers) {
    std::size_t at = 0;
    while (at <= version.size()) {
        const std::size_t dot = std::min(version.find('.', at), version.size());
        const std::string part = version.substr(at, dot - at);
        if (part.empty() || part.size() > 5 || part.find_first_not_of("0123456789") != std::string::npos) return false;
        numbers.push_back(std::strtoul(part.c_str(), nullptr, 10));
        at = dot + 1;
    }
    return true;
}

std::string serviceProblem(const InstallerRequest& request) {
    if (!request.service) return {};
    const InstalledService& s = *request.service;
    if (request.desktopShortcut) {
        return "a service gets no desktop shortcut: started from it, the exe would run a second copy of the service in "
               "the foreground";
    }
    for (const auto& [what, name, folder] : {std::tuple{"the service name", s.name, true},
                                             std::tuple{"the service's display name", s.displayName, false}}) {
        if (std::string problem = nameProblem(what, name, folder); !problem.empty()) return problem;
    }
    if (s.description.find_first_of("[]{}") != std::string::npos) {
        return "the service's description holds one of []{}, which the installer cannot use there";
    }
    return s.account.find_first_of("[]{}") == std::string::npos
               ? std::string()
               : "the service's account holds one of []{}, which the installer cannot use there";
}

}  // namespace

std::string msiVersionProblem(const std::string& version) {
    std::vector<unsigned long> n;
    const bool numbers = versionNumbers(version, n);
    if (numbers && n.size() >= 3 && n.size() <= 4 && n[0] <= 255 && n[1] <= 255 && n[2] <= 65535 &&
        (n.size() < 4 || n[3] <= 65535)) {
        return {};
    }
    return "the version \"" + version +
           "\" is no MSI version: write major.minor.build with an optional fourth number, at most 255.255.65535 "
           "(Windows compares the first three; a qualifier such as -SNAPSHOT has no place there)";
}

std::string nextBuildVersion(const std::string& version) {
    std::vector<unsigned long> n;
    versionNumbers(version, n);
    n.resize(3);
    return std::to_string(n[0]) + "." + std::to_string(n[1]) + "." + std::to_string(n[2] + 1);
}

bool isAssociationExtension(const std::string& extension) {
    return !extension.empty() && extension.size() <= 32 &&
           extension.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") ==
               std::string::npos;
}

Outcome<std::string> installerSource(const InstallerRequest& request) {
    for (const auto& [what, name, folder] : {std::tuple{"the product name", request.productName, true},
                                             std::tuple{"the company", request.company, true}}) {
        if (std::string problem = nameProblem(what, name, folder); !problem.empty()) {
            return Outcome<std::string>::failure(problem);
        }
    }
    if (std::string problem = msiVersionProblem(request.version); !problem.empty()) {
        return Outcome<std::string>::failure(problem);
    }
    if (std::find(request.files.begin(), request.files.end(), request.exeName) == request.files.end()) {
        return Outcome<std::string>::failure("the application folder holds no " + request.exeName);
    }
    for (const FileAssociation& a : request.associations) {
        if (!isAssociationExtension(a.extension)) {
            return Outcome<std::string>::failure("the file extension \"" + a.extension +
                                                 "\" is not one to associate: letters, digits, _ and - without the dot");
        }
        if (std::string problem = nameProblem("the description of ." + a.extension, a.description, false); !problem.empty()) {
            return Outcome<std::string>::failure(problem);
        }
    }
    if (std::string problem = serviceProblem(request); !problem.empty()) return Outcome<std::string>::failure(problem);
    return Outcome<std::string>{SourceWriter(request).write(), {}};
}

}  // namespace zelt::pack
