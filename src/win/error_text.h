#pragma once
#include <windows.h>

#include <string>
#include <string_view>

namespace zelt {

// Windows' own words for an error code ("The specified module could not be
// found."), in the user's language, without the line end they come with;
// subject takes the place of a "%1" in them (the file the failed call was
// about). Empty when Windows has no text for the code.
std::wstring systemErrorText(DWORD code, std::wstring_view subject = {});

}  // namespace zelt
