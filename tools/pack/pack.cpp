#include "pack/pack.h"

#include <algorithm>

#include "base/plain/manifest_level.h"
#include "exejar/executable_jar.h"
#include "pack/dialog_template.h"
#include "pack/icon_file.h"
#include "pack/jar_settings.h"
#include "pack/pe_image.h"
#include "pack/resource_tree.h"
#include "pack/settings_bytes.h"
#include "pack/string_block.h"
#include "pack/version_record.h"

namespace zelt::pack {

namespace {

constexpr std::uint16_t usEnglish = 0x409;

using Resources = std::vector<Resource>;

std::vector<Resource*> numbered(Resources& resources, std::uint32_t type, std::uint32_t id) {
    std::vector<Resource*> found;
    for (auto& r : resources) {
        if (r.type.name.empty() && r.type.id == type && r.name.name.empty() && r.name.id == id) found.push_back(&r);
    }
    return found;
}

std::string problemIn(std::string_view what, const std::string& problem) { return std::string(what) + ": " + problem; }

std::string applyIcon(Resources& resources, const std::string& ico) {
    const auto group = numbered(resources, rtGroupIcon, iconGroupId);
    const std::uint16_t language = group.empty() ? usEnglish : group.front()->language;
    auto icon = iconResources(ico, iconGroupId, language);
    if (!icon.ok()) return problemIn("the icon", icon.problem);
    resources = withIcon(std::move(resources), std::move(icon.value), iconGroupId);
    return {};
}

std::string applyVersion(Resources& resources, const PackRequest& request) {
    if (!request.version && request.versionStrings.empty()) return {};
    const auto records = numbered(resources, rtVersion, versionId);
    if (records.empty()) return "the launcher has no version record";
    for (Resource* resource : records) {
        auto record = readVersionRecord(resource->data);
        if (!record.ok()) return problemIn("the launcher", record.problem);
        if (request.version) {
            setVersionNumbers(record.value, *request.version);
            std::u16string text;
            for (std::size_t i = 0; i < 4; ++i) {
                if (i > 0) text += u'.';
                for (char c : std::to_string((*request.version)[i])) text += static_cast<char16_t>(c);
            }
            // Explorer shows the fixed numbers as the file version and this
            // text as the product version.
            setVersionString(record.value, u"FileVersion", text);
            setVersionString(record.value, u"ProductVersion", request.productVersion.empty() ? text : request.productVersion);
        }
        for (const auto& [key, value] : request.versionStrings) setVersionString(record.value, key, value);
        resource->data = writeVersionRecord(record.value);
    }
    return {};
}

std::string applyExecutionLevel(Resources& resources, const std::string& level) {
    if (std::find(executionLevels.begin(), executionLevels.end(), level) == executionLevels.end())
        return "the execution level \"" + level + "\" is none of asInvoker, highestAvailable, requireAdministrator";
    const auto manifests = numbered(resources, rtManifest, manifestId);
    if (manifests.empty()) return "the launcher has no manifest";
    for (Resource* manifest : manifests) {
        auto written = manifestWithExecutionLevel(manifest->data, level);
        if (!written) return "the launcher's manifest names no execution level";
        manifest->data = std::move(*written);
    }
    return {};
}

// Written with CR LF line ends, whatever editor saved them.
void applySettings(Resources& resources, const std::string& settings) {
    const std::string written = withCrLfLineEnds(settings);
    const auto existing = numbered(resources, settingsType, settingsId);
    if (!existing.empty()) {
        for (Resource* resource : existing) resource->data = written;
        return;
    }
    Resource resource;
    resource.type.id = settingsType;
    resource.name.id = settingsId;
    resource.language = usEnglish;
    resource.data = written;
    resources.push_back(std::move(resource));
}

// The built-in settings the exe gets, if any are to change: the
// application's, and with a jar the ones that run it (from the launcher's
// own when the application gives none).
std::optional<std::string> settingsToWrite(Resources& resources, const PackRequest& request) {
    if (!request.jar) return request.builtInSettings;
    std::optional<std::string> settings = request.builtInSettings;
    if (const auto existing = numbered(resources, settingsType, settingsId); !settings && !existing.empty()) {
        settings = existing.front()->data;
    }
    return builtInSettingsForJar(settings);
}

std::string applyDownloadUrl(Resources& resources, const std::u16string& url) {
    const auto dialogs = numbered(resources, rtDialog, runtimeNotFoundDialog);
    if (dialogs.empty()) return "the launcher has no runtime-not-found dialog";
    for (Resource* dialog : dialogs) {
        auto written = withControlText(dialog->data, downloadLinkControl, url);
        if (!written) return "the launcher's runtime-not-found dialog has no download link";
        dialog->data = std::move(*written);
    }
    // A launcher older than the string has only the dialog's link.
    for (Resource* block : numbered(resources, rtString, stringBlockOf(downloadUrlString))) {
        StringBlock texts = readStringBlock(block->data);
        texts[stringIndexOf(downloadUrlString)] = url;
        block->data = writeStringBlock(texts);
    }
    return {};
}

std::string applyRequest(Resources& resources, const PackRequest& request) {
    std::string problem;
    if (request.icon) problem = applyIcon(resources, *request.icon);
    if (problem.empty()) problem = applyVersion(resources, request);
    if (problem.empty() && request.executionLevel) problem = applyExecutionLevel(resources, *request.executionLevel);
    if (problem.empty()) {
        if (const auto settings = settingsToWrite(resources, request)) applySettings(resources, *settings);
    }
    if (problem.empty() && request.downloadUrl) problem = applyDownloadUrl(resources, *request.downloadUrl);
    return problem;
}

}  // namespace

Outcome<std::string> packLauncher(std::string_view launcher, const PackRequest& request) {
    using Failure = Outcome<std::string>;
    const auto layout = readPeLayout(launcher);
    if (!layout.ok()) return Failure::failure(problemIn("the launcher", layout.problem));
    const PeSection* section = resourceSection(launcher, layout.value);
    if (section == nullptr) return Failure::failure("the launcher has no resource section");
    const auto size = std::min<std::size_t>(section->rawSize, section->virtualSize);
    auto resources = readResourceSection(launcher.substr(section->rawPointer, size), section->virtualAddress);
    if (!resources.ok()) return Failure::failure(problemIn("the launcher", resources.problem));
    if (const std::string problem = applyRequest(resources.value, request); !problem.empty()) return Failure::failure(problem);
    auto image = withResourceSection(launcher, writeResourceSection(std::move(resources.value), section->virtualAddress));
    if (!image.ok()) return Failure::failure(problemIn("the launcher", image.problem));
    if (!request.jar) return image;
    auto withJar = exejar::appendJar(image.value, *request.jar);
    if (!withJar.ok()) return Failure::failure(problemIn("the jar", withJar.problem));
    return withJar;
}

}  // namespace zelt::pack
