#pragma once
// The heading of the start-up report: when, which executable, and what
// became of the settings files it reads.
#include <cstddef>
#include <string>

#include "base/plain/text.h"

namespace zelt {

struct HeadingFacts {
    std::wstring executable;
    std::wstring settingsFile;
    // Empty when this start reads none (a service, an elevated start, no
    // roaming folder).
    std::wstring perUserSettingsFile;
    // An ordinary start found no roaming application-data folder for it.
    bool noRoamingFolder = false;
    // It holds "JRE Path", which then decides.
    bool perUserJrePath = false;
    bool elevatedStart = false;
    // What an elevated start removed from the environment.
    TextList removedVariables;
    // Restarts of the program ("Restart Exit Code") within the last minute
    // that led to this start.
    std::size_t recentRestarts = 0;
};

// The heading's lines, then `more` (what single instance decided), then an
// empty line.
TextList reportHeading(const HeadingFacts& facts, const TextList& more);

}  // namespace zelt
