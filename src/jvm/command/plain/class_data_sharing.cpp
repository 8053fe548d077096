#include "jvm/command/plain/class_data_sharing.h"

#include <array>
#include <optional>

namespace zelt {
namespace {

bool startsWith(std::wstring_view text, std::wstring_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Why nothing is added whatever the archive's state; nothing when sharing
// may go on.
std::optional<std::wstring> whyNoSharing(const SharingInputs& in) {
    if (in.feature == 0) return L"off: the runtime's release file does not say its generation";
    if (in.feature < firstSharingFeature) {
        return L"off: generation " + std::to_wstring(in.feature) + L" has no archive of an application's classes";
    }
    if (in.switchedOff) return std::wstring(L"off: \"Class Data Sharing\" is no");
    if (!in.userOption.empty()) return L"left to the options: " + in.userOption;
    if (in.elevatedStart) return std::wstring(L"off in an elevated start: the archive folder is the user's to write");
    if (!in.baseArchive) return std::wstring(L"off: the runtime has no archive of its own (bin\\server\\classes.jsa)");
    if (!in.folderReady) return std::wstring(L"off: the archive folder cannot be written");
    return std::nullopt;
}

// Why the archive is not written in this start; nothing when it may be.
std::optional<std::wstring> whyNoWriting(const SharingInputs& in) {
    if (in.otherCreator) return std::wstring(L"left alone: another start is writing it");
    if (!in.dumpObstacle.empty()) return L"not written: the VM writes none with " + in.dumpObstacle;
    if (in.folderOnClassPath) return std::wstring(L"not written: the class path holds a folder");
    return std::nullopt;
}

}  // namespace

SharingDecision decideClassDataSharing(const SharingInputs& inputs) {
    if (std::optional<std::wstring> why = whyNoSharing(inputs)) return {SharingAction::None, std::move(*why)};
    if (inputs.archive == SharingArchive::Complete) return {SharingAction::Use, L"used"};
    if (std::optional<std::wstring> why = whyNoWriting(inputs)) return {SharingAction::None, std::move(*why)};
    if (inputs.archive == SharingArchive::Unrecorded) {
        return {SharingAction::Create, L"created at exit (the one there was not as written)"};
    }
    return {SharingAction::Create, L"created at exit"};
}

TextList classDataSharingOptions(const SharingDecision& decision, int feature, std::wstring_view archive) {
    if (decision.action == SharingAction::None) return {};
    // "cds" alone misses "cds,dynamic"; "aot" is refused before 24.
    TextList options{L"-Xlog:cds*=off"};
    const std::wstring file(archive);
    if (decision.action == SharingAction::Use) {
        options.push_back(L"-XX:SharedArchiveFile=" + file);
    } else if (feature >= firstAutoCreateFeature) {
        options.push_back(L"-XX:+AutoCreateSharedArchive");
        options.push_back(L"-XX:SharedArchiveFile=" + file);
    } else {
        options.push_back(L"-XX:ArchiveClassesAtExit=" + file);
    }
    return options;
}

bool choosesSharing(std::wstring_view option) {
    static constexpr std::array<std::wstring_view, 13> prefixes{
        L"-Xshare",
        L"-XX:SharedArchiveFile",
        L"-XX:ArchiveClassesAtExit",
        L"-XX:+AutoCreateSharedArchive",
        L"-XX:-AutoCreateSharedArchive",
        L"-XX:SharedClassListFile",
        L"-XX:DumpLoadedClassList",
        L"-XX:AOTCache",
        L"-XX:AOTMode",
        L"-XX:AOTConfiguration",
        L"-XX:VMOptionsFile",
        L"-XX:-UseCompressedClassPointers",
        // The archived application classes are then disabled with a plain
        // warning on every start.
        L"-Djava.system.class.loader=",
    };
    for (std::wstring_view prefix : prefixes) {
        if (startsWith(option, prefix)) return true;
    }
    return false;
}

bool hindersArchiveWriting(std::wstring_view option) {
    static constexpr std::array<std::wstring_view, 6> prefixes{
        L"-javaagent:", L"-agentlib:", L"-agentpath:", L"-Xrun", L"-XX:StartFlightRecording", L"-XX:+FlightRecorder",
    };
    for (std::wstring_view prefix : prefixes) {
        if (startsWith(option, prefix)) return true;
    }
    return false;
}

std::wstring sharingArchiveName(std::wstring_view identity) {
    // FNV-1a over the UTF-16 code units: stable across builds and
    // processes, which std::hash is not required to be.
    std::uint64_t hash = 14695981039346656037ull;
    for (const wchar_t c : identity) {
        for (const unsigned byte : {static_cast<unsigned>(c) & 0xFFu, (static_cast<unsigned>(c) >> 8) & 0xFFu}) {
            hash = (hash ^ byte) * 1099511628211ull;
        }
    }
    constexpr std::wstring_view digits = L"0123456789abcdef";
    std::wstring name(16, L'0');
    for (int i = 15; i >= 0; --i, hash >>= 4) name[static_cast<std::size_t>(i)] = digits[hash & 0xFu];
    return name + L".jsa";
}

}  // namespace zelt
