#pragma once
// Where the per-user settings file lies, in which the launcher remembers the
// runtime the user picked by hand: its path composed from the roaming
// folder, the product's settings and the executable's name.
#include <string>
#include <string_view>

#include "base/plain/text.h"

namespace zelt {

// A product name, a product code or a file name as one level of a path that
// Windows takes as written, so that no setting can lead the per-user file
// out of its folder or onto a device:
// - the characters no name can hold (\ / : * ? " < > | and the control
//   characters) are removed;
// - the dots and blanks at its end are removed, as Windows drops them;
// - what is left empty ("." and ".." among them) becomes "_";
// - a device name (CON, PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9, with the
//   digits 1 to 3 also as superscripts), alone or before a ".", any case,
//   gets "_" in front.
std::wstring perUserNamePart(std::wstring_view text);

// The name of the per-user settings file of the executable sourcePath: its
// file name (after the last "\" or "/") up to its last ".", followed by
// ".ini" ("my.tool.exe" gives "my.tool.ini", "tool" gives "tool.ini"), as a
// name part.
std::wstring perUserSettingsFileName(std::wstring_view sourcePath);

// The per-user settings file and the folders above it that the launcher
// creates before writing it:
//   base\<product name>\<product code>\<file name>
// each setting as a name part. A setting left empty adds no level, which
// keeps the file where Windows put it when the path held two backslashes in
// a row there.
struct PerUserSettingsPath {
    TextList folders;  // top first; never base itself
    std::wstring file;
};

// base is the user's roaming application-data folder; without one there is
// no per-user file (both parts empty).
PerUserSettingsPath composePerUserSettingsPath(std::wstring_view base, std::wstring_view productName,
                                               std::wstring_view productCode, std::wstring_view sourcePath);

// The per-user settings file of another executable (the paired launcher) in
// the folder of path's file; empty when path has no file.
std::wstring perUserFileBeside(const PerUserSettingsPath& path, std::wstring_view sourcePath);

// The folders of the application's class-data archives, top first:
//   base\<product name>\<product code>\Class Data\<executable's name>
// each as a name part; empty without a base (the user's local
// application-data folder: an archive is of this machine's runtime).
TextList composeClassDataFolders(std::wstring_view base, std::wstring_view productName, std::wstring_view productCode,
                                 std::wstring_view sourcePath);

}  // namespace zelt
