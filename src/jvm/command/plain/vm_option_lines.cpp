#include "jvm/command/plain/vm_option_lines.h"

#include "jvm/command/plain/vm_option_text.h"

namespace zelt {

TextList vmOptionLines(const TextList& options, std::size_t listedEntries) {
    TextList lines{L"VM options handed to the VM (" + std::to_wstring(options.size()) + L"):"};
    for (const std::wstring& option : options) {
        if (option.compare(0, classPathOption.size(), classPathOption) != 0) {
            lines.push_back(L"  " + option);
            continue;
        }
        TextList entries;
        std::wstring_view rest = std::wstring_view(option).substr(classPathOption.size());
        while (!rest.empty()) {
            const std::size_t end = rest.find(L';');
            if (end != 0) entries.emplace_back(rest.substr(0, end));
            if (end == std::wstring_view::npos) break;
            rest.remove_prefix(end + 1);
        }
        std::wstring heading = L"  " + std::wstring(classPathOption) + L" (class path of " +
                               std::to_wstring(entries.size()) + (entries.size() == 1 ? L" entry" : L" entries");
        if (entries.size() > listedEntries) heading += L", the first " + std::to_wstring(listedEntries) + L" listed";
        lines.push_back(heading + L")");
        for (std::size_t i = 0; i < entries.size() && i < listedEntries; ++i) lines.push_back(L"    " + entries[i]);
    }
    return lines;
}

TextList userVmParameterLines(std::wstring_view file, const TextList& userOptions) {
    if (userOptions.empty()) return {};
    TextList lines{L"VM parameters of the per-user settings file " + std::wstring(file) + L" (" +
                   std::to_wstring(userOptions.size()) + L"), after the settings file's:"};
    for (const std::wstring& option : userOptions) lines.push_back(L"  " + option);
    return lines;
}

}  // namespace zelt
