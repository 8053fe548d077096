#pragma once
// Small text helpers shared by the plain core. They include no Windows header
// and behave the same on every platform, so that the native sanitizer build
// and the Windows build agree.
#include <string>
#include <string_view>
#include <vector>

namespace zelt {

using TextList = std::vector<std::wstring>;

// The characters Windows classifies as white space (C1_SPACE), independent of
// the C library's locale.
bool isWideSpace(wchar_t c);

// Removes isWideSpace characters from both ends.
std::wstring trimWideSpace(std::wstring_view text);

// ASCII-only case-insensitive equality: the switch words of the settings are
// plain ASCII, and a locale must not change how they compare.
bool equalsIgnoringCase(std::wstring_view a, std::wstring_view b);

// "Add a backslash": appends "\" unless the text already ends with one.
std::wstring withTrailingBackslash(std::wstring text);

// Cuts the text at its last "\" (the backslash and everything after it go);
// a text without "\" is returned unchanged.
std::wstring cutAtLastBackslash(std::wstring_view text);

// The text with every `from` replaced by `to` (class names: "." and "/").
std::wstring replacedAll(std::wstring text, wchar_t from, wchar_t to);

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

}  // namespace zelt
