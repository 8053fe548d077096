#pragma once
// The last step of the runtime search: ask the user for a runtime folder and
// remember the answer, so that the next start finds it as "JRE Path".
#include <optional>
#include <string>

#include "config/plain/launch_plan.h"
#include "win/hyperlink.h"

namespace zelt {

// What the user picked in the runtime-not-found dialog.
struct RuntimePick {
    std::wstring jvmLibraryPath;
    std::wstring folder;  // ends with "\"
};

// Shows the runtime-not-found dialog for the settings' version range and JVM
// type, owned by the active window; showReport is what its "Details" link
// does. The pick after OK, nothing after Cancel.
std::optional<RuntimePick> askForRuntime(const RuntimeSettings& settings, LinkAction showReport);

// The console twins' stand-in for the dialog: on the standard error, the
// required runtime, the download address, and how to point the program at
// an installed runtime through settingsFile or JAVA_HOME.
void tellRuntimeNotFound(const RuntimeSettings& settings, const std::wstring& settingsFile);
// Its text, for a service's messages.
std::wstring runtimeNotFoundMessage(const RuntimeSettings& settings, const std::wstring& settingsFile);

// Writes the folder as "JRE Path" into the settings file at path; nothing
// for an empty path. A failed write only means the user is asked again next
// time.
void rememberRuntimeFolder(const std::wstring& settingsFile, const std::wstring& folder);

}  // namespace zelt
