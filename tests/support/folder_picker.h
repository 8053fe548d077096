// Driving the shell's folder picker (SHBrowseForFolderW) that a dialog of
// the program under test opens.
//
// Under Wine the picker is a #32770 dialog captioned "Browse for Folder" and
// owned by the dialog that opened it: a tree view (id 0x3741), the title
// static (0x3742, the lpszTitle text), a hidden status static (0x3743), a
// hidden "Folder:" static (0x3744) and edit (0x3745; it follows the selected
// item's name even while hidden), a hidden "Make New Folder" button (0x3746),
// OK (1) and Cancel (2). It offers no visible edit to type a path into, so a
// folder is chosen with BFFM_SETSELECTIONW and a path string, which the
// picker reads in its own process: the harness writes the string into that
// process first.
#pragma once

#include "launch.h"
#include "window.h"

#include <optional>
#include <string_view>

namespace zelt::test {

inline constexpr int kFolderPickerTree = 0x3741;
inline constexpr int kFolderPickerTitle = 0x3742;
inline constexpr int kFolderPickerName = 0x3745;

// The folder picker owned by `owner`, once it is up.
std::optional<Window> waitForFolderPicker(const Process& process, const Window& owner,
                                          std::chrono::milliseconds timeout = kUiTimeout);

// Selects `folder` (an absolute Windows path) in the picker's tree. True when
// the picker shows it selected, or when the picker gives no way to tell.
bool selectFolder(const Window& picker, std::wstring_view folder);

// Clicks Browse... (`browseButtonId`) in `dialog`, selects `folder` in the
// picker that opens and clicks its OK; true when all of it went through and
// the picker has closed.
bool pickFolder(const Process& process, const Window& dialog, int browseButtonId, std::wstring_view folder);

}  // namespace zelt::test
