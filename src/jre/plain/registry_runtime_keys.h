#pragma once
// The vendor keys under HKEY_LOCAL_MACHINE whose subkeys register Java
// runtimes, in search order: the seven classic keys of JavaSoft, JRockit and
// IBM, then the keys that today's installers write instead.
#include <array>
#include <cstddef>
#include <string_view>

namespace zelt {

// ByContents: the key does not say; a runtime with "bin\javac.exe" is a JDK.
enum class RuntimeKind { Jdk, Jre, ByContents };
enum class Vendor { JavaSoft, JRockit, Ibm };

// What the name of a version subkey says about the runtime's version.
enum class VersionNaming {
    JavaVersion,     // "1.8.0_291", "11.0.2", "17"
    ProductVersion,  // the installer's version: "17.0.9.9", and for Java 8 "8.0.392.8"
    ProductName,     // no version at all ("zulu-17"): only the release file knows
};

// One vendor key; each of its subkeys registers one runtime.
struct RegistryRuntimeKey {
    std::wstring_view path;  // ends with "\"
    RuntimeKind kind;
    // Searched when this vendor is: the newer installers ship HotSpot builds,
    // searched and favoured as JavaSoft's own.
    Vendor vendor;
    // Below the version subkey, where the home value is: one per JVM that
    // the vendor built, each a runtime of its own; the unused one empty.
    std::array<std::wstring_view, 2> homeSubkeys;
    std::wstring_view homeValue;  // the value that holds the runtime's folder
    bool homeInJreFolder;          // the runtime lies in the "jre\" folder of the home value
    bool favourServerAsDefault;    // FavorServer is probed in the Default order
    VersionNaming naming;
    bool classic;  // one of the seven keys, searched whatever "Registry Search" says
};

// How many of its home subkeys a key uses: the first always (empty for the
// version subkey itself), the second when it names one.
constexpr std::size_t homeSubkeyCount(const RegistryRuntimeKey& key) { return key.homeSubkeys[1].empty() ? 1 : 2; }

namespace runtime_key_rows {
constexpr std::wstring_view javaHome = L"JavaHome";
constexpr std::wstring_view msiPath = L"Path";
constexpr std::wstring_view installationPath = L"InstallationPath";
constexpr std::wstring_view hotspotMsi = L"hotspot\\MSI";
constexpr std::wstring_view openj9Msi = L"openj9\\MSI";

constexpr RegistryRuntimeKey classic(std::wstring_view path, RuntimeKind kind, Vendor vendor, bool inJreFolder = false,
                                     bool favourServerAsDefault = false) {
    return {path, kind, vendor, {}, javaHome, inJreFolder, favourServerAsDefault, VersionNaming::JavaVersion, true};
}
constexpr RegistryRuntimeKey msi(std::wstring_view path, RuntimeKind kind, std::wstring_view otherJvm = {}) {
    return {path, kind, Vendor::JavaSoft, {hotspotMsi, otherJvm}, msiPath, false, false, VersionNaming::ProductVersion,
            false};
}
constexpr RegistryRuntimeKey named(std::wstring_view path) {
    return {path, RuntimeKind::ByContents, Vendor::JavaSoft, {}, installationPath, false, false,
            VersionNaming::ProductName, false};
}
}  // namespace runtime_key_rows

inline constexpr std::array<RegistryRuntimeKey, 16> registryRuntimeKeys{{
    runtime_key_rows::classic(L"Software\\JavaSoft\\JDK\\", RuntimeKind::Jdk, Vendor::JavaSoft),
    runtime_key_rows::classic(L"Software\\JavaSoft\\JRE\\", RuntimeKind::Jre, Vendor::JavaSoft),
    runtime_key_rows::classic(L"Software\\JavaSoft\\Java Development Kit\\", RuntimeKind::Jdk, Vendor::JavaSoft, true),
    runtime_key_rows::classic(L"Software\\JavaSoft\\Java Runtime Environment\\", RuntimeKind::Jre, Vendor::JavaSoft,
                              false, true),
    runtime_key_rows::classic(L"Software\\JRockit\\Java Runtime Environment\\", RuntimeKind::Jre, Vendor::JRockit),
    runtime_key_rows::classic(L"Software\\JRockit\\Java Development Kit\\", RuntimeKind::Jdk, Vendor::JRockit, true),
    runtime_key_rows::classic(L"Software\\IBM\\Java2 Runtime Environment\\", RuntimeKind::Jre, Vendor::Ibm),
    // Eclipse Temurin's MSI: <version>\hotspot\MSI, value Path.
    runtime_key_rows::msi(L"Software\\Eclipse Adoptium\\JDK\\", RuntimeKind::Jdk),
    runtime_key_rows::msi(L"Software\\Eclipse Adoptium\\JRE\\", RuntimeKind::Jre),
    // Temurin's first releases, before the vendor was renamed.
    runtime_key_rows::msi(L"Software\\Eclipse Foundation\\JDK\\", RuntimeKind::Jdk),
    runtime_key_rows::msi(L"Software\\Eclipse Foundation\\JRE\\", RuntimeKind::Jre),
    // AdoptOpenJDK, Temurin's predecessor, built HotSpot and OpenJ9 runtimes,
    // each under the version subkey of its release.
    runtime_key_rows::msi(L"Software\\AdoptOpenJDK\\JDK\\", RuntimeKind::Jdk, runtime_key_rows::openj9Msi),
    runtime_key_rows::msi(L"Software\\AdoptOpenJDK\\JRE\\", RuntimeKind::Jre, runtime_key_rows::openj9Msi),
    // The Microsoft Build of OpenJDK uses the same installer.
    runtime_key_rows::msi(L"Software\\Microsoft\\JDK\\", RuntimeKind::Jdk),
    // Azul Zulu: "zulu-17" and the like, value InstallationPath.
    runtime_key_rows::named(L"Software\\Azul Systems\\Zulu\\"),
    runtime_key_rows::named(L"Software\\BellSoft\\Liberica\\"),
}};

}  // namespace zelt
