#include "jre/plain/candidate_order.h"

#include <algorithm>

#include "jre/plain/runtime_version.h"

namespace zelt {
namespace {

bool isVendorSearched(Vendor vendor, const VendorFlags& vendors) {
    switch (vendor) {
    case Vendor::JavaSoft: return vendors.allowJavaSoft || vendors.favourJavaSoft;
    case Vendor::JRockit: return vendors.allowJRockit || vendors.favourJRockit;
    case Vendor::Ibm: return vendors.allowIbm || vendors.favourIbm;
    }
    return false;
}

bool isVendorFavoured(Vendor vendor, const VendorFlags& vendors) {
    switch (vendor) {
    case Vendor::JavaSoft: return vendors.favourJavaSoft;
    case Vendor::JRockit: return vendors.favourJRockit;
    case Vendor::Ibm: return vendors.favourIbm;
    }
    return false;
}

wchar_t foldedPathCharacter(wchar_t c) {
    if (c == L'/') return L'\\';
    if (c >= L'a' && c <= L'z') return static_cast<wchar_t>(c - L'a' + L'A');
    return c;
}

// The folders of a path, folded for comparison; the part before the first
// backslash (a drive, or empty for a UNC path) is the first one.
std::vector<std::wstring> pathFolders(std::wstring_view path) {
    std::vector<std::wstring> folders;
    std::wstring current;
    const auto finish = [&](bool first) {
        if (current == L"..") {
            if (folders.size() > 1) folders.pop_back();
        } else if (first || (!current.empty() && current != L".")) {
            folders.push_back(current);
        }
        current.clear();
    };
    for (const wchar_t c : path) {
        const wchar_t folded = foldedPathCharacter(c);
        if (folded == L'\\') {
            finish(folders.empty());
        } else {
            current += folded;
        }
    }
    finish(folders.empty());
    return folders;
}

}  // namespace

bool isKindSearched(RuntimeKind kind, const RuntimeSourceFlags& sources) {
    switch (kind) {
    case RuntimeKind::Jdk: return sources.mixSources || sources.jdkSource;
    case RuntimeKind::Jre: return sources.mixSources || sources.jreSource;
    case RuntimeKind::ByContents: return sources.mixSources || sources.jdkSource || sources.jreSource;
    }
    return false;
}

bool isSearched(const RegistryRuntimeKey& key, const RuntimeSourceFlags& sources, const VendorFlags& vendors,
                RegistrySearch search) {
    if (search == RegistrySearch::Classic && !key.classic) return false;
    return isKindSearched(key.kind, sources) && isVendorSearched(key.vendor, vendors);
}

RuntimeKind runtimeKindOf(const RegistryRuntimeKey& key, bool hasCompiler) {
    if (key.kind != RuntimeKind::ByContents) return key.kind;
    return hasCompiler ? RuntimeKind::Jdk : RuntimeKind::Jre;
}

bool isFavoured(const RegistryRuntimeKey& key, RuntimeKind kind, const RuntimeSourceFlags& sources,
                const VendorFlags& vendors) {
    const bool kindFavoured = kind == RuntimeKind::Jdk ? sources.jdkSource : sources.jreSource;
    return kindFavoured && isVendorFavoured(key.vendor, vendors);
}

JvmType probeType(const RegistryRuntimeKey& key, JvmType configured) {
    return key.favourServerAsDefault && configured == JvmType::FavorServer ? JvmType::Default : configured;
}

bool sameHome(std::wstring_view a, std::wstring_view b) { return pathFolders(a) == pathFolders(b); }

const JreCandidate* findSameHome(const std::vector<JreCandidate>& candidates, std::wstring_view home) {
    const auto found = std::find_if(candidates.begin(), candidates.end(),
                                    [&](const JreCandidate& candidate) { return sameHome(candidate.home, home); });
    return found != candidates.end() ? &*found : nullptr;
}

void orderCandidates(std::vector<JreCandidate>& candidates, bool mixSources, JvmType jvmType) {
    std::stable_sort(candidates.begin(), candidates.end(), [&](const JreCandidate& a, const JreCandidate& b) {
        if (mixSources && a.favoured != b.favoured) return a.favoured;
        if (jvmType == JvmType::FavorServer && a.hasServerJvm != b.hasServerJvm) return a.hasServerJvm;
        return compare(a.version, b.version) > 0;
    });
}

std::optional<JreCandidate> pickCandidate(const std::vector<JreCandidate>& ordered, const JavaVersionRange& range) {
    if (ordered.empty()) return std::nullopt;
    for (const std::wstring& entry : range.preferred) {
        for (const JreCandidate& candidate : ordered) {
            if (range.matchesPreferred(entry, candidate.version)) return candidate;
        }
    }
    return ordered.front();
}

std::optional<JreCandidate> pickCompleteCandidate(std::vector<JreCandidate>& ordered, const JavaVersionRange& range,
                                                  const std::function<bool(JreCandidate&)>& complete) {
    enum class State : unsigned char { Unasked, Competes, Rejected };
    std::vector<State> states(ordered.size(), State::Unasked);
    const auto competes = [&](std::size_t i) {
        if (states[i] == State::Unasked) states[i] = complete(ordered[i]) ? State::Competes : State::Rejected;
        return states[i] == State::Competes;
    };
    for (const std::wstring& entry : range.preferred) {
        for (std::size_t i = 0; i < ordered.size(); ++i) {
            if (range.matchesPreferred(entry, ordered[i].version) && competes(i)) return ordered[i];
        }
    }
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        if (competes(i)) return ordered[i];
    }
    return std::nullopt;
}

bool homesCanWait(const std::vector<RegisteredNames>& registered, JvmType jvmType) {
    if (jvmType == JvmType::FavorServer) return false;
    return std::all_of(registered.begin(), registered.end(),
                       [](const RegisteredNames& names) { return names.key->classic || names.names.empty(); });
}

std::vector<JreCandidate> candidatesByName(const std::vector<RegisteredNames>& registered,
                                           const JavaVersionRange& range, const RuntimeSourceFlags& sources,
                                           const VendorFlags& vendors) {
    std::vector<JreCandidate> candidates;
    for (const RegisteredNames& names : registered) {
        const RegistryRuntimeKey& key = *names.key;
        for (const std::wstring& name : names.names) {
            JreCandidate candidate;
            candidate.version = versionFromKeyName(name, key.naming);
            if (!range.admits(candidate.version)) continue;
            candidate.key = &key;
            candidate.versionName = name;
            candidate.favoured = isFavoured(key, runtimeKindOf(key, false), sources, vendors);
            candidates.push_back(std::move(candidate));
        }
    }
    return candidates;
}

std::optional<JreCandidate> selectCandidate(std::vector<JreCandidate> candidates, const JavaVersionRange& range,
                                            bool mixSources, JvmType jvmType) {
    orderCandidates(candidates, mixSources, jvmType);
    return pickCandidate(candidates, range);
}

}  // namespace zelt
