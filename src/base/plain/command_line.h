#pragma once
// The launcher's own command-line splitter: only the blank separates, double
// quotes group at the start of an argument and are never escaped. It differs
// from the Windows and C runtime rules on purpose, and Java programs launched
// by it rely on that.
#include <string_view>

#include "base/plain/text.h"

namespace zelt {

// Appends the arguments found in `text`, in order; does not clear `list`.
void splitArguments(std::wstring_view text, TextList& list);

// The arguments of a whole process command line: trimmed of white space,
// split, with the program name dropped.
TextList argumentsFromCommandLine(std::wstring_view commandLine);

// False when some argument is exactly "-nosplash" or "/nosplash".
bool wantsSplash(const TextList& arguments);

// A service's own commands, taken only as the first argument; every other
// argument, and these words anywhere else, go to the program.
enum class ServiceCommand { None, Install, Uninstall, Start, Stop };
ServiceCommand serviceCommandOf(const TextList& arguments);

}  // namespace zelt
