#include "jre/ask_for_runtime.h"

#include "base/message_format.h"
#include "config/setting_sections.h"
#include "config/settings_file.h"
#include "jre/runtime_not_found_dialog.h"
#include "resource_ids.h"
#include "win/string_table.h"

namespace zelt {

std::optional<RuntimePick> askForRuntime(const LauncherSettings& settings, LinkAction showReport) {
    const unsigned format = settings.jvmType == JvmType::Server ? IDS_JRE_NOT_FOUND_SERVER : IDS_JRE_NOT_FOUND;
    const std::wstring required = settings.versionRange.describe(loadStringTableText);
    RuntimeNotFoundDialog dialog(formatMessage(loadStringTableText(format), {required}), settings.jvmType,
                                 std::move(showReport));
    if (dialog.show(GetActiveWindow()) != IDOK) return std::nullopt;
    return RuntimePick{dialog.chosenLibrary(), dialog.chosenFolder()};
}

void rememberRuntimeFolder(const std::wstring& settingsFile, const std::wstring& folder) {
    if (settingsFile.empty()) return;
    SettingsFile(settingsFile).writeString(runtimeSection, L"JRE Path", folder);
}

}  // namespace zelt
