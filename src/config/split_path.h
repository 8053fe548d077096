#pragma once
// Cutting a path into the levels that parent-folder creation walks.
#include <string_view>

#include "core/text.h"

namespace zelt {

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
