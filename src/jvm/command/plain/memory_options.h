#pragma once
// Heap and stack sizes given as a share of the machine's memory
// ("-Xmx50P", "-Xms10:512P", "-Xmx40T"), and the stack size of "-Xss".
// Sizes use the full width of the build: 32 bits in zelt.exe, 64 in zelt64.exe.
// Every computation saturates at that width instead of wrapping, so an
// absurd number gives the largest size rather than a small one. The width is
// a parameter so that the 32-bit results can be checked on any build.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelt {

// The largest byte count of this build.
inline constexpr std::uint64_t buildSizeLimit = SIZE_MAX;

// What the relative forms are measured against, in bytes, as Windows reports
// them (64-bit even in a 32-bit process).
struct MemoryStatus {
    std::uint64_t totalPhysical = 0;     // the "P" suffix
    std::uint64_t availableVirtual = 0;  // the "T" suffix: free address space of this process
};

// "-Xms", "-Xmx" or "-Xss" exactly, ending in "P", "p", "T" or "t".
bool isRelativeMemoryOption(std::wstring_view text);

struct NumberList {
    std::vector<std::uint64_t> numbers;
    std::size_t first = 0;  // position of the character that starts the list
};

// Decimal numbers separated by ":", read from the first digit or ":" up to,
// not including, the last character (the suffix or unit letter). A number
// larger than limit reads as limit.
NumberList readNumberList(std::wstring_view text, std::uint64_t limit = buildSizeLimit);

// Rewrites a relative option into its fixed kilobyte form, e.g. "-Xmx1048576K":
// share percent of the base, then the upper and the lower bound in megabytes
// (the lower bound wins when they conflict). The result never exceeds the
// kilobytes that limit bytes hold.
void expandRelativeMemoryOption(std::wstring& text, const MemoryStatus& memory,
                                std::uint64_t limit = buildSizeLimit);

// The stack size in bytes that a "-Xss" option gives the JVM thread, at most
// limit; 0 when its value cannot be read (the runtime's default then applies).
std::uint64_t stackSizeFromOption(std::wstring_view option, std::uint64_t limit = buildSizeLimit);

}  // namespace zelt
