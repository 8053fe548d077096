#pragma once
// One scenario of testjvm_check, run as a host of the JVM library in the
// calling process; returns the process exit code.
#include <string>

namespace zelt::testjvm::check {

int runHost(const std::wstring& library, const std::wstring& scenario);

}  // namespace zelt::testjvm::check
