#pragma once
// An application's executable made from a prebuilt launcher: its resources
// replaced as the application asks, a jar appended when given.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/outcome.h"
#include "resource_ids.h"

namespace zelt::pack {

using tools::Outcome;

// The launcher's resources that an application's values replace.
inline constexpr std::uint32_t iconGroupId = IDI_ZELT;
inline constexpr std::uint32_t settingsType = RT_ZELT_SETTINGS;
inline constexpr std::uint32_t settingsId = IDR_BUILTIN_SETTINGS;
inline constexpr std::uint32_t runtimeNotFoundDialog = IDD_JRE_NOT_FOUND;
inline constexpr std::uint32_t downloadLinkControl = IDC_DOWNLOAD_LINK;
// The console twins' text names the download address too.
inline constexpr std::uint32_t downloadUrlString = IDS_DOWNLOAD_URL;
inline constexpr std::uint32_t manifestId = 1;
inline constexpr std::uint32_t versionId = 1;
inline constexpr std::array<std::string_view, 3> executionLevels = {"asInvoker", "highestAvailable", "requireAdministrator"};

// What the application changes; anything left out stays as the launcher has it.
struct PackRequest {
    std::optional<std::string> icon;  // the .ico file's bytes
    std::optional<std::array<std::uint16_t, 4>> version;
    // The ProductVersion text with a version: as the project writes it
    // ("1.0.0-SNAPSHOT"); empty for the four numbers.
    std::u16string productVersion;
    std::vector<std::pair<std::u16string, std::u16string>> versionStrings;  // "CompanyName", ...
    std::optional<std::string> executionLevel;
    std::optional<std::string> builtInSettings;  // the bytes, UTF-8 or UTF-16 LE with its BOM; written with CR LF
    std::optional<std::u16string> downloadUrl;
    // Appended; the built-in settings get "Embedded Jar=yes" unless they
    // name the key (builtInSettingsForJar).
    std::optional<std::string> jar;
};

Outcome<std::string> packLauncher(std::string_view launcher, const PackRequest& request);

}  // namespace zelt::pack
