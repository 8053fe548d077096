#pragma once
// The runtimes registered under HKEY_LOCAL_MACHINE, one registry view at a
// time: every vendor key that the settings search, every version subkey
// examined and noted in the start-up report, then the choice by the
// candidate order.
#include <optional>
#include <string>
#include <vector>

#include "config/plain/launch_plan.h"
#include "jre/plain/candidate_order.h"
#include "jre/plain/search_report.h"
#include "report/startup_report.h"

namespace zelt {

class RegistryRuntimeSearch {
public:
    // hasPairProduct: a paired launcher may take the runtimes of the other
    // registry view.
    RegistryRuntimeSearch(const RuntimeSettings& settings, bool hasPairProduct, StartupReport& report)
        : settings_(settings), hasPairProduct_(hasPairProduct), report_(report) {}

    // The runtime chosen in this launcher's own registry view, or with
    // useOtherView in the other one, where the paired launcher's runtimes are
    // registered (searched only with a "Pair Product"); nothing when no
    // runtime there competes.
    std::optional<JreCandidate> search(bool useOtherView);

private:
    // Every registered runtime examined and noted, then the choice.
    std::optional<JreCandidate> pickRegistered(const std::vector<RegisteredNames>& registered, bool useOtherView,
                                               const PathExistsTest& exists);
    // The choice from the names, examining runtimes only until one is taken.
    std::optional<JreCandidate> pickRegisteredByName(const std::vector<RegisteredNames>& registered,
                                                     bool useOtherView, const PathExistsTest& exists);
    void collectCandidates(const RegisteredNames& names, bool useOtherView, const PathExistsTest& exists,
                           std::vector<JreCandidate>& candidates);
    // Fills candidate from one version subkey, with the home value below
    // homeSubkey, and tells whether it competes.
    RegisteredOutcome examineRegistered(const RegistryRuntimeKey& key, const std::wstring& versionName,
                                        std::wstring_view homeSubkey, bool useOtherView, const PathExistsTest& exists,
                                        const std::vector<JreCandidate>& earlier, JreCandidate& candidate);

    const RuntimeSettings& settings_;
    const bool hasPairProduct_;
    StartupReport& report_;
};

}  // namespace zelt
