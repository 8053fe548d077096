#include "jre/plain/search_report.h"

#include "config/plain/settings_schema.h"
#include "report/plain/report_text.h"

namespace zelt {
namespace {

std::wstring yesNo(bool value) { return value ? L"yes" : L"no"; }

// "  JRE Path: ", before the setting's value.
std::wstring settingLabel(const SettingKey& key) { return L"  " + std::wstring(key.key) + L": "; }

std::wstring sourcesText(const RuntimeSourceFlags& sources) {
    if (!sources.mixSources && !sources.jdkSource && !sources.jreSource) return L"no registry key (unknown value)";
    const auto searched = [&](RuntimeKind kind) {
        return std::wstring(isKindSearched(kind, sources) ? L"searched" : L"not searched");
    };
    std::wstring text = L"JDK keys " + searched(RuntimeKind::Jdk) + L", JRE keys " + searched(RuntimeKind::Jre);
    if (sources.mixSources && sources.jdkSource != sources.jreSource) {
        text += sources.jdkSource ? L", JDKs favoured" : L", JREs favoured";
    }
    return text;
}

std::wstring vendorText(std::wstring_view name, bool allowed, bool favoured) {
    return std::wstring(name) + L" " + (allowed || favoured ? L"searched" : L"not searched") +
           (favoured ? L" and favoured" : L"");
}

std::wstring preferredText(const TextList& preferred) {
    if (preferred.empty()) return L"(none)";
    std::wstring text;
    for (const std::wstring& entry : preferred) text += (text.empty() ? L"\"" : L", \"") + entry + L"\"";
    return text;
}

constexpr std::wstring_view noMaximumText =
    L"0.0.0.0 (admits no registered runtime; \"Maximum Version\" is missing or has no number)";

std::wstring boundText(const JavaVersion& bound) { return bound.isUnset() ? L"none" : bound.toString(); }

std::wstring rangeText(const JavaVersionRange& range) {
    std::wstring text = L"minimum " + boundText(range.minimum) + L", maximum ";
    if (range.maximum == JavaVersion{}) return text + std::wstring(noMaximumText);
    // 65535.65535.65535.65535: "Maximum Version=any".
    if (range.maximum.isUnset()) return text + L"any (no upper bound)";
    text += boundText(range.maximum);
    if (compare(range.minimum, range.maximum) > 0) {
        text += L" (impossible: the minimum is above the maximum, so no registered runtime is admitted)";
    }
    return text;
}

std::wstring candidateText(const JreCandidate& candidate) {
    std::wstring text = candidate.version.toString() + L" " + candidate.home;
    if (candidate.favoured) text += L" (favoured)";
    if (candidate.hasServerJvm) text += L" (server JVM)";
    if (candidate.key == nullptr) return text;
    text += L" from " + std::wstring(candidate.key->path) + candidate.versionName;
    // A key whose versions hold a runtime for each JVM names the one taken.
    if (homeSubkeyCount(*candidate.key) > 1) text += L"\\" + std::wstring(candidate.homeSubkey);
    return text;
}

}  // namespace

std::wstring jvmTypeName(JvmType type) {
    switch (type) {
    case JvmType::Server: return L"server (only the server VM)";
    case JvmType::FavorServer: return L"favor_server (the server VM first)";
    case JvmType::Default: break;
    }
    return L"default (any VM, the client VM first)";
}

TextList searchSettingLines(const LaunchPlan& plan) {
    const RuntimeSettings& settings = plan.runtime;
    const VendorFlags& vendors = settings.vendors;
    const JavaVersionRange& range = settings.versionRange;
    return {
        settingLabel(jrePathKey) + settingText(settings.jrePath),
        settingLabel(jvmTypeKey) + jvmTypeName(settings.jvmType),
        settingLabel(jvmSourceKey) + sourcesText(settings.sources),
        settingLabel(vmProviderKey) + vendorText(L"JavaSoft", vendors.allowJavaSoft, vendors.favourJavaSoft) + L"; " +
            vendorText(L"JRockit", vendors.allowJRockit, vendors.favourJRockit) + L"; " +
            vendorText(L"IBM", vendors.allowIbm, vendors.favourIbm),
        settingLabel(registrySearchSwitch) +
            std::wstring(settings.classicRegistrySearch ? L"classic (only the seven classic keys)" : L"all vendors"),
        L"  Version range: " + rangeText(range),
        settingLabel(preferredVersionsKey) + preferredText(range.preferred),
        settingLabel(pairProductKey) + settingText(plan.pairProduct),
        L"  Application is a service: " + yesNo(plan.isService),
    };
}

KeySkipped whyNotSearched(const RegistryRuntimeKey& key, const RuntimeSettings& settings) {
    if (settings.classicRegistrySearch && !key.classic) return KeySkipped::ClassicSearch;
    if (!isKindSearched(key.kind, settings.sources)) return KeySkipped::KindNotSearched;
    return KeySkipped::VendorNotSearched;
}

std::wstring registeredLine(std::wstring_view versionName, std::wstring_view home, const JavaVersion& version,
                            RegisteredOutcome outcome) {
    std::wstring line = L"      " + std::wstring(versionName);
    if (!home.empty()) line += L" -> " + std::wstring(home);
    line += L" (version " + version.toString() + L"): ";
    return line + std::wstring(registeredOutcomeTexts[static_cast<std::size_t>(outcome)]);
}

TextList candidateOrderLines(const std::vector<JreCandidate>& ordered, const JreCandidate& selected,
                             const JavaVersionRange& range) {
    TextList lines{L"    Candidates in order (favoured first, then the server JVM for favor_server, then the "
                   L"higher version):"};
    std::size_t position = 0;
    for (const JreCandidate& candidate : ordered) {
        lines.push_back(L"      " + std::to_wstring(++position) + L". " + candidateText(candidate));
    }
    std::wstring why = L"the first in order";
    for (const std::wstring& entry : range.preferred) {
        if (range.matchesPreferred(entry, selected.version)) {
            why = L"the first that the preferred version \"" + entry + L"\" names";
            break;
        }
    }
    lines.push_back(L"    Taken: " + candidateText(selected) + L", " + why);
    return lines;
}

}  // namespace zelt
