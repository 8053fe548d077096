// A jar for the test runtime (testjvm/README.md, "Jars"): a zip archive whose
// entries name an application's classes. The entries are empty; the test
// runtime only looks for their names.
#pragma once

#include <string>
#include <vector>

namespace zelt::test {

// The bytes of a zip archive holding an empty stored entry for each name,
// e.g. "com/example/Main.class".
std::string jarWithEntries(const std::vector<std::string>& names);

}  // namespace zelt::test
