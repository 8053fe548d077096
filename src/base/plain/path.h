#pragma once
// Windows paths as text: folders, cuts, absoluteness, "." and "..", and the
// levels that parent-folder creation walks. No Windows call.
#include <string>
#include <string_view>

#include "base/plain/text.h"

namespace zelt {

// The prefix of the long-path form ("\\?\C:\...", "\\?\UNC\srv\...").
inline constexpr std::wstring_view longPathPrefix = L"\\\\?\\";

// "Add a backslash": appends "\" unless the text already ends with one.
std::wstring withTrailingBackslash(std::wstring text);

// Cuts the text at its last "\" (the backslash and everything after it go);
// a text without "\" is returned unchanged.
std::wstring cutAtLastBackslash(std::wstring_view text);

// The folder of a path with its final "\" (the text up to and including
// its last "\"); empty when there is none.
std::wstring folderOf(std::wstring_view path);

// A path is absolute when it has at least two characters and either begins
// with two backslashes or has ":" as its second character.
bool isAbsolutePath(std::wstring_view path);

// An absolute path with its "." and ".." components resolved as Windows
// resolves them ("C:\App\sub\..\.\x" gives "C:\App\x"; ".." never climbs
// above the drive or the share of a network path), "/" read as "\", and
// without a final "\" other than the root's.
std::wstring resolveDotSegments(std::wstring_view path);

// Windows' notion of a network path (PathIsUNCW): it begins with two
// backslashes, except the long-path form "\\?\" of a drive path; the long
// form of a network path, "\\?\UNC\", counts as one.
bool isUncPath(std::wstring_view path);

// The components of path between backslashes. The first component keeps
// what cannot be created on its own: the drive ("C:"), the server of a
// network path ("\\srv") and a long-path prefix ("\\?\C:", "\\?\UNC\srv").
// The first component is left out when it is empty (a path that begins with
// a single backslash); the others are kept even when empty.
TextList splitPath(std::wstring_view path);

}  // namespace zelt
