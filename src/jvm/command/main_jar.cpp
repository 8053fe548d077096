#include "jvm/command/main_jar.h"

#include <array>

#include "base/plain/jar_manifest.h"
#include "base/plain/text.h"
#include "base/plain/unicode.h"
#include "config/plain/main_module.h"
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
void showManifestFailure(const std::wstring& jar, const JarManifest& manifest, const ErrorBox& errors) {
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
}

}  // namespace

std::optional<MainClass> decideMainClass(const LaunchPlan& plan, StartupReport& report, const ErrorBox& errors) {
    const MainClass& named = plan.mainClass;
    if (!named.name.empty() || !named.module.empty() || plan.mainJar.empty()) return named;
    const auto timer = report.phase(L"reading the main jar's manifest");
    const std::wstring& jar = plan.mainJar;
    FileBytes bytes;
    DWORD error = 0;
    if (!bytes.open(jar, error)) {
        errors.showFormatted(IDS_JAR_NOT_OPENED, {jar}, static_cast<std::int32_t>(error));
        return std::nullopt;
    }
    const JarManifest manifest = readJarManifest(bytes);
    if (manifest.outcome != JarManifestOutcome::Read) {
        showManifestFailure(jar, manifest, errors);
        return std::nullopt;
    }
    // The runtime trims the value too: writers leave blanks after it.
    const std::wstring mainClass = trimWideSpace(fromUtf8(manifest.main.value("Main-Class").value_or("")));
    if (mainClass.empty()) {
        errors.showFormatted(IDS_JAR_NO_MAIN_CLASS, {jar});
        return std::nullopt;
    }
    report.note([&] { return L"main class: " + mainClass + L" (Main-Class of " + jar + L")"; });
    return MainClass{programClassName(mainClass), {}, jar};
}

}  // namespace zelt
