#pragma once
// Heap and stack sizes given as a share of the machine's memory
// ("-Xmx50P", "-Xms10:512P", "-Xmx40T"), and the stack size of "-Xss".
// Sizes use the full width of the build: 32 bits in zelt.exe, 64 in zelt64.exe.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zelt {

// What the relative forms are measured against, in bytes.
struct MemoryStatus {
    std::size_t totalPhysical = 0;     // the "P" suffix
    std::size_t availableVirtual = 0;  // the "T" suffix: free address space of this process
};

// "-Xms", "-Xmx" or "-Xss" exactly, ending in "P", "p", "T" or "t".
bool isRelativeMemoryOption(std::wstring_view text);

struct NumberList {
    std::vector<std::size_t> numbers;
    std::size_t first = 0;  // position of the character that starts the list
};

// Decimal numbers separated by ":", read from the first digit or ":" up to,
// not including, the last character (the suffix or unit letter).
NumberList readNumberList(std::wstring_view text);

// Rewrites a relative option into its fixed kilobyte form, e.g. "-Xmx1048576K":
// share percent of the base, then the upper and the lower bound in megabytes
// (the lower bound wins when they conflict).
void expandRelativeMemoryOption(std::wstring& text, const MemoryStatus& memory);

// The stack size in bytes that a "-Xss" option gives the JVM thread; 0 when
// its value cannot be read (the runtime's default then applies).
std::size_t stackSizeFromOption(std::wstring_view option);

}  // namespace zelt
