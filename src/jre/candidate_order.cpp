#include "jre/candidate_order.h"

#include <algorithm>

namespace zelt {

bool isSearched(const RegistryRuntimeKey& key, const RuntimeSourceFlags& sources, const VendorFlags& vendors) {
    const bool kindSearched =
        sources.mixSources || (key.kind == RuntimeKind::Jdk ? sources.jdkSource : sources.jreSource);
    switch (key.vendor) {
    case Vendor::JavaSoft: return kindSearched && (vendors.allowJavaSoft || vendors.favourJavaSoft);
    case Vendor::JRockit: return kindSearched && (vendors.allowJRockit || vendors.favourJRockit);
    case Vendor::Ibm: return kindSearched && (vendors.allowIbm || vendors.favourIbm);
    }
    return false;
}

bool isFavoured(const RegistryRuntimeKey& key, const RuntimeSourceFlags& sources, const VendorFlags& vendors) {
    const bool kindFavoured = key.kind == RuntimeKind::Jdk ? sources.jdkSource : sources.jreSource;
    switch (key.vendor) {
    case Vendor::JavaSoft: return kindFavoured && vendors.favourJavaSoft;
    case Vendor::JRockit: return kindFavoured && vendors.favourJRockit;
    case Vendor::Ibm: return kindFavoured && vendors.favourIbm;
    }
    return false;
}

JvmType probeType(const RegistryRuntimeKey& key, JvmType configured) {
    return key.favourServerAsDefault && configured == JvmType::FavorServer ? JvmType::Default : configured;
}

void orderCandidates(std::vector<JreCandidate>& candidates, bool mixSources, JvmType jvmType) {
    std::stable_sort(candidates.begin(), candidates.end(), [&](const JreCandidate& a, const JreCandidate& b) {
        if (mixSources && a.favoured != b.favoured) return a.favoured;
        if (jvmType == JvmType::FavorServer && a.hasServerJvm != b.hasServerJvm) return a.hasServerJvm;
        return compare(a.version, b.version) > 0;
    });
}

std::optional<JreCandidate> selectCandidate(std::vector<JreCandidate> candidates, const JavaVersionRange& range,
                                            bool mixSources, JvmType jvmType) {
    if (candidates.empty()) return std::nullopt;
    orderCandidates(candidates, mixSources, jvmType);
    for (const std::wstring& entry : range.preferred) {
        for (const JreCandidate& candidate : candidates) {
            if (range.matchesPreferred(entry, candidate.version)) return candidate;
        }
    }
    return candidates.front();
}

}  // namespace zelt
