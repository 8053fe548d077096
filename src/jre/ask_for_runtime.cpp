#include "jre/ask_for_runtime.h"

#include "base/plain/console_text.h"
#include "base/plain/message_format.h"
#include "config/plain/settings_schema.h"
#include "config/settings_file.h"
#include "jre/runtime_not_found_dialog.h"
#include "resource_ids.h"
#include "win/console.h"
#include "win/module_path.h"
#include "win/string_table.h"

namespace zelt {
namespace {

// The dialog's text: the runtime that the settings ask for.
std::wstring requiredRuntimeText(const RuntimeSettings& settings) {
    const unsigned format = settings.jvmType == JvmType::Server ? IDS_JRE_NOT_FOUND_SERVER : IDS_JRE_NOT_FOUND;
    return formatMessage(loadStringTableText(format), {settings.versionRange.describe(loadStringTableText)});
}

}  // namespace

std::optional<RuntimePick> askForRuntime(const RuntimeSettings& settings, LinkAction showReport) {
    RuntimeNotFoundDialog dialog(requiredRuntimeText(settings), settings.jvmType, std::move(showReport));
    if (dialog.show(GetActiveWindow()) != IDOK) return std::nullopt;
    return RuntimePick{dialog.chosenLibrary(), dialog.chosenFolder()};
}

std::wstring runtimeNotFoundMessage(const RuntimeSettings& settings, const std::wstring& settingsFile) {
    const std::wstring name = executableFileName();
    const std::wstring required = requiredRuntimeText(settings);
    const std::wstring url = loadStringTableText(IDS_DOWNLOAD_URL);
    return runtimeNotFoundText(
        {.executableName = name, .requirement = required, .downloadUrl = url, .settingsFile = settingsFile});
}

void tellRuntimeNotFound(const RuntimeSettings& settings, const std::wstring& settingsFile) {
    writeStandardError(runtimeNotFoundMessage(settings, settingsFile));
}

void rememberRuntimeFolder(const std::wstring& settingsFile, const std::wstring& folder) {
    if (settingsFile.empty()) return;
    SettingsFile(settingsFile).writeString(jrePathKey.section, jrePathKey.key, folder);
}

}  // namespace zelt
