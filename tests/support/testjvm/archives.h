#pragma once
// The test runtime's idea of a jar: a zip archive on the class path whose
// entry "<slashed name>.class" makes that class one of the application's.
// The archive is read as Java reads one: from its end record, with the
// offsets it records counted from wherever the archive begins in the file,
// so a jar appended to an executable is found as it would be by a real VM.
#include <optional>
#include <string>
#include <string_view>

namespace zelt::testjvm {

// The path of the first archive of `classPath` (entries separated by ';')
// that holds `<slashedName>.class`, with a local entry where its central
// directory says; nothing when none does.
std::optional<std::string> archiveHoldingClass(std::string_view classPath, std::string_view slashedName);

}  // namespace zelt::testjvm
