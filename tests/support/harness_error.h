// The exception the harness throws when a test cannot even be set up (a file
// that cannot be written, a process that cannot be started). GoogleTest turns
// it into a failure of the test that met it, with this text.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace zelt::test {

class HarnessError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws HarnessError with `what`, the wide `subject` and the text of the
// Windows error `code`.
[[noreturn]] void throwWindowsError(std::string_view what, std::wstring_view subject, unsigned long code);

}  // namespace zelt::test
