#pragma once
// Class-data sharing made automatic: HotSpot maps the application's classes
// from an archive of its own instead of loading and verifying them, when it
// is told to. What it is told follows from the runtime's generation, the
// settings, the options the VM gets besides ours and the archive's state.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/plain/text.h"

namespace zelt {

// What the launcher knows of this application's archive before the VM
// exists.
enum class SharingArchive {
    Missing,
    // Its size is the one recorded when the VM that wrote it had ended.
    Complete,
    // There, but not as recorded: half-written, truncated or foreign. HotSpot
    // 17 crashes on a truncated one, so it is never passed.
    Unrecorded,
};

struct SharingInputs {
    int feature = 0;  // 0: the runtime's release file does not say
    bool switchedOff = false;  // "Class Data Sharing" is "no"
    // The first option (VM parameters, the user's, JDK_JAVA_OPTIONS and the
    // variables the VM reads itself) that settles sharing on its own or
    // makes it warn; empty when none does.
    std::wstring userOption;
    // The first option that makes HotSpot refuse to start or fail at exit
    // when it writes an archive (an agent, a flight recording); empty when
    // none does.
    std::wstring dumpObstacle;
    // A folder on the class path: writing fails at exit when classes came
    // from it.
    bool folderOnClassPath = false;
    // An archive an unelevated user can write is never mapped by a process
    // with more rights than theirs.
    bool elevatedStart = false;
    // The runtime's own archive (bin\server\classes.jsa): 13 to 18 refuse to
    // start writing without it, later ones warn.
    bool baseArchive = false;
    // The archive folder exists and a file can be made in it; a dump into
    // a folder that cannot take it ends the program with 1.
    bool folderReady = false;
    SharingArchive archive = SharingArchive::Missing;
    // Another start holds the archive's lock: it is writing the archive.
    bool otherCreator = false;
};

enum class SharingAction {
    None,
    Use,     // the archive is mapped
    Create,  // the VM writes it at its end
};

struct SharingDecision {
    SharingAction action = SharingAction::None;
    // For the start-up report: why, in a few words.
    std::wstring why;
};

// The first generation that writes an archive of the application's classes
// at exit (-XX:ArchiveClassesAtExit), and the first that also knows
// -XX:+AutoCreateSharedArchive.
inline constexpr int firstSharingFeature = 13;
inline constexpr int firstAutoCreateFeature = 19;

SharingDecision decideClassDataSharing(const SharingInputs& inputs);

// The options for the decision, the archive named by its path: nothing for
// None; otherwise first the log selection that keeps CDS's own lines out of
// the program's output (every cds tag set, nothing else).
TextList classDataSharingOptions(const SharingDecision& decision, int feature, std::wstring_view archive);

// Whether the option settles class-data sharing itself (-Xshare, an archive
// or class list of the user's, the AOT cache, an options file that may hold
// any of them), or makes HotSpot print warnings that no log selection
// silences when an application archive is mapped.
bool choosesSharing(std::wstring_view option);

// Whether HotSpot refuses to write an archive with this option (agents) or
// prints what no log selection silences (a flight recording).
bool hindersArchiveWriting(std::wstring_view option);

// The archive's file name for what makes it valid (runtime, class path,
// each jar's size and time): the same text always gives the same name, any
// change another.
std::wstring sharingArchiveName(std::wstring_view identity);

}  // namespace zelt
