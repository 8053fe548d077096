// The order of registered runtimes and the choice among them, with arbitrary
// candidates, flags and preferred versions.
#include <algorithm>

#include "fuzz_support.h"
#include "jre/plain/candidate_order.h"

using namespace zelt;

namespace {

// Each candidate: one flag byte, then its version as text up to a line feed.
std::vector<JreCandidate> candidatesOf(std::wstring_view text) {
    std::vector<JreCandidate> candidates;
    while (!text.empty()) {
        JreCandidate candidate;
        const unsigned flags = static_cast<unsigned>(text.front());
        text.remove_prefix(1);
        const std::size_t end = std::min(text.find(L'\n'), text.size());
        candidate.version.parse(text.substr(0, end), (flags & 4) ? 65535 : 0);
        candidate.hasServerJvm = flags & 1;
        candidate.favoured = flags & 2;
        candidate.home = std::to_wstring(candidates.size()) + L"\\";  // identifies it
        candidates.push_back(std::move(candidate));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return candidates;
}

// Whether a belongs strictly before b.
bool before(const JreCandidate& a, const JreCandidate& b, bool mixSources, JvmType type) {
    if (mixSources && a.favoured != b.favoured) return a.favoured;
    if (type == JvmType::FavorServer && a.hasServerJvm != b.hasServerJvm) return a.hasServerJvm;
    return compare(a.version, b.version) > 0;
}

void checkOrder(const std::vector<JreCandidate>& original, bool mixSources, JvmType type) {
    std::vector<JreCandidate> ordered = original;
    orderCandidates(ordered, mixSources, type);
    fuzz::check(ordered.size() == original.size(), "nothing lost or added");
    for (std::size_t i = 1; i < ordered.size(); ++i) {
        const JreCandidate& a = ordered[i - 1];
        const JreCandidate& b = ordered[i];
        fuzz::check(!before(b, a, mixSources, type), "in order");
        // Stable: equal ones keep the order they came in.
        if (!before(a, b, mixSources, type)) fuzz::check(std::stoul(a.home) < std::stoul(b.home), "stable");
    }
}

void checkSelection(const std::vector<JreCandidate>& candidates, const JavaVersionRange& range, bool mixSources,
                    JvmType type) {
    const std::optional<JreCandidate> chosen = selectCandidate(candidates, range, mixSources, type);
    fuzz::check(chosen.has_value() == !candidates.empty(), "a choice whenever there is a candidate");
    if (!chosen) return;
    std::vector<JreCandidate> ordered = candidates;
    orderCandidates(ordered, mixSources, type);
    const JreCandidate* expected = &ordered.front();
    for (const std::wstring& entry : range.preferred) {
        const auto match = std::find_if(ordered.begin(), ordered.end(), [&](const JreCandidate& candidate) {
            return range.matchesPreferred(entry, candidate.version);
        });
        if (match != ordered.end()) {
            expected = &*match;
            break;
        }
    }
    fuzz::check(chosen->home == expected->home, "the first match of the first matching entry, else the first");
}

}  // namespace

// Line one: flags (sources, vendors, JVM type); line two: preferred
// versions; the rest: the candidates.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::wstring> texts = fuzz::fields(fuzz::wideText(data, size), 3);
    const unsigned flags = texts[0].empty() ? 0 : static_cast<unsigned>(texts[0].front());
    const RuntimeSourceFlags sources{(flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0};
    const VendorFlags vendors{(flags & 8) != 0, (flags & 16) != 0, (flags & 32) != 0,
                              (flags & 64) != 0, (flags & 128) != 0, (flags & 256) != 0};
    const JvmType type = static_cast<JvmType>((flags >> 9) % 3);
    for (const RegistryRuntimeKey& key : registryRuntimeKeys) {
        const bool searched = isSearched(key, sources, vendors, RegistrySearch::AllVendors);
        if (isSearched(key, sources, vendors, RegistrySearch::Classic)) {
            fuzz::check(searched, "\"classic\" only narrows the search");
        }
        for (const bool hasCompiler : {false, true}) {
            if (isFavoured(key, runtimeKindOf(key, hasCompiler), sources, vendors)) {
                fuzz::check(searched, "favoured keys are searched");
            }
        }
        const JvmType probe = probeType(key, type);
        fuzz::check(probe == type || (probe == JvmType::Default && type == JvmType::FavorServer), "probe type");
    }

    JavaVersionRange range;
    range.preferred = splitPreferredVersions(texts[1]);
    const std::vector<JreCandidate> candidates = candidatesOf(texts[2]);
    checkOrder(candidates, sources.mixSources, type);
    checkSelection(candidates, range, sources.mixSources, type);
    return 0;
}
