#include "jvm/main_jar.h"

#include <array>

#include "base/jar_manifest.h"
#include "base/text.h"
#include "base/unicode.h"
#include "resource_ids.h"
#include "win/file_bytes.h"
#include "win/string_table.h"

namespace zelt {
namespace {

struct ProblemText {
    ZipProblem problem;
    unsigned text;
};

constexpr std::array<ProblemText, 7> problemTexts{{
    {ZipProblem::NotAZip, IDS_ZIP_NOT_A_ZIP},
    {ZipProblem::Unreadable, IDS_ZIP_UNREADABLE},
    {ZipProblem::Corrupt, IDS_ZIP_CORRUPT},
    {ZipProblem::Zip64, IDS_ZIP_ZIP64},
    {ZipProblem::SeveralDisks, IDS_ZIP_SEVERAL_DISKS},
    {ZipProblem::TooLarge, IDS_ZIP_TOO_LARGE},
    {ZipProblem::Unsupported, IDS_ZIP_UNSUPPORTED},
}};

std::wstring problemText(ZipProblem problem) {
    for (const ProblemText& entry : problemTexts) {
        if (entry.problem == problem) return loadStringTableText(entry.text);
    }
    return loadStringTableText(IDS_ZIP_CORRUPT);
}

// The reason the manifest gave nothing, shown under the jar's name.
bool showManifestFailure(const std::wstring& jar, const JarManifest& manifest, const ErrorBox& errors) {
    switch (manifest.outcome) {
    case JarManifestOutcome::NoManifest:
        errors.showFormatted(IDS_JAR_NO_MANIFEST, {jar});
        break;
    case JarManifestOutcome::Malformed:
        errors.showFormatted(IDS_JAR_NOT_READ, {jar, loadStringTableText(IDS_MANIFEST_MALFORMED)});
        break;
    default:
        errors.showFormatted(IDS_JAR_NOT_READ, {jar, problemText(manifest.problem)});
        break;
    }
    return false;
}

}  // namespace

bool readMainClassFromJar(LauncherSettings& settings, StartupReport& report, const ErrorBox& errors) {
    if (!settings.mainClass.empty() || !settings.mainModule.empty() || settings.mainJar.empty()) return true;
    const auto timer = report.phase(L"reading the main jar's manifest");
    const std::wstring& jar = settings.mainJar;
    FileBytes bytes;
    DWORD error = 0;
    if (!bytes.open(jar, error)) {
        errors.showFormatted(IDS_JAR_NOT_OPENED, {jar}, static_cast<std::int32_t>(error));
        return false;
    }
    const JarManifest manifest = readJarManifest(bytes);
    if (manifest.outcome != JarManifestOutcome::Read) return showManifestFailure(jar, manifest, errors);
    // The runtime trims the value too: writers leave blanks after it.
    const std::wstring mainClass = trimWideSpace(fromUtf8(manifest.main.value("Main-Class").value_or("")));
    if (mainClass.empty()) {
        errors.showFormatted(IDS_JAR_NO_MAIN_CLASS, {jar});
        return false;
    }
    settings.mainClass = replacedAll(mainClass, L'.', L'/');
    settings.mainClassFromJar = true;
    report.note([&] { return L"main class: " + mainClass + L" (Main-Class of " + jar + L")"; });
    return true;
}

}  // namespace zelt
