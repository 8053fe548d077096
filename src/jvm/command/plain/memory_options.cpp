#include "jvm/command/plain/memory_options.h"

#include <algorithm>

namespace zelt {
namespace {

bool startsWithHead(std::wstring_view text, std::wstring_view head) { return text.substr(0, 4) == head; }

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// a × b + c, or limit when that is larger.
std::uint64_t saturatedMultiplyAdd(std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t limit) {
    if (b != 0 && a > (limit - std::min(c, limit)) / b) return limit;
    return std::min(a * b + c, limit);
}

}  // namespace

bool isRelativeMemoryOption(std::wstring_view text) {
    if (!startsWithHead(text, L"-Xms") && !startsWithHead(text, L"-Xmx") && !startsWithHead(text, L"-Xss")) {
        return false;
    }
    const wchar_t last = text.back();
    return last == L'P' || last == L'p' || last == L'T' || last == L't';
}

NumberList readNumberList(std::wstring_view text, std::uint64_t limit) {
    NumberList list;
    list.first = text.size();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isDigit(text[i]) || text[i] == L':') {
            list.first = i;
            break;
        }
    }
    if (list.first == text.size()) return list;
    list.numbers.push_back(0);
    // The last character is the suffix or unit letter, never a digit here.
    for (std::size_t i = list.first; i + 1 < text.size(); ++i) {
        if (isDigit(text[i])) {
            std::uint64_t& number = list.numbers.back();
            number = saturatedMultiplyAdd(number, 10, static_cast<std::uint64_t>(text[i] - L'0'), limit);
        } else if (text[i] == L':') {
            list.numbers.push_back(0);
        }
    }
    return list;
}

void expandRelativeMemoryOption(std::wstring& text, const MemoryStatus& memory, std::uint64_t limit) {
    const NumberList list = readNumberList(text, limit);
    const auto number = [&](std::size_t index) -> std::uint64_t {
        return index < list.numbers.size() ? list.numbers[index] : 0;
    };
    const std::uint64_t share = number(0);
    const std::uint64_t lowMb = number(1);
    const std::uint64_t highMb = number(2);
    const wchar_t suffix = text.back();
    // A 32-bit process on a machine with more than 4 GB sees at most 4 GB.
    const std::uint64_t base =
        std::min((suffix == L'T' || suffix == L't') ? memory.availableVirtual : memory.totalPhysical, limit);
    const std::uint64_t maxKilobytes = limit / 1024;

    const double kilobytes = static_cast<double>(base / 1024) * (static_cast<double>(share) / 100.0);
    // Compared as doubles first: converting a double beyond the integer's
    // range is undefined.
    std::uint64_t size = kilobytes >= static_cast<double>(maxKilobytes) ? maxKilobytes
                                                                       : static_cast<std::uint64_t>(kilobytes);
    if (highMb != 0) size = std::min(size, saturatedMultiplyAdd(highMb, 1024, 0, maxKilobytes));
    size = std::max(size, saturatedMultiplyAdd(lowMb, 1024, 0, maxKilobytes));

    text = text.substr(0, list.first) + std::to_wstring(size) + L"K";
}

std::uint64_t stackSizeFromOption(std::wstring_view option, std::uint64_t limit) {
    const std::wstring_view value = option.substr(4);
    const NumberList list = readNumberList(value, limit);
    if (list.first != 0 || list.numbers.size() != 1) return 0;
    std::uint64_t multiplier = 1;
    switch (value.back()) {
    case L'G': case L'g': multiplier = 1024 * 1024 * 1024; break;
    case L'M': case L'm': multiplier = 1024 * 1024; break;
    case L'K': case L'k': multiplier = 1024; break;
    default: break;
    }
    return saturatedMultiplyAdd(list.numbers.front(), multiplier, 0, limit);
}

}  // namespace zelt
