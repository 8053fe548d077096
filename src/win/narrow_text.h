#pragma once
#include <string>
#include <string_view>

#include <windows.h>

namespace zelt {

// Converts to the process's ANSI code page (CP_ACP), the one the VM decodes
// its options with; characters the code page lacks become its default
// character. With the system's "UTF-8 for worldwide language support" that
// page is UTF-8 while the locale's own ANSI page stays a legacy one, so the
// thread's code page would garble non-ASCII text there. This is the one place
// where the launcher makes narrow text for the VM.
std::string toAnsi(std::wstring_view text);

// The same conversion to a given code page.
std::string toCodePage(std::wstring_view text, UINT codePage);

// Text in the process's ANSI code page as UTF-16, as the profile API reads a
// file without a byte-order mark.
std::wstring fromAnsi(std::string_view text);

}  // namespace zelt
