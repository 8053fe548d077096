#include "jvm/memory_options.h"

#include <cmath>
#include <type_traits>

namespace zelt {
namespace {

bool startsWithHead(std::wstring_view text, std::wstring_view head) { return text.substr(0, 4) == head; }

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

}  // namespace

bool isRelativeMemoryOption(std::wstring_view text) {
    if (!startsWithHead(text, L"-Xms") && !startsWithHead(text, L"-Xmx") && !startsWithHead(text, L"-Xss")) {
        return false;
    }
    const wchar_t last = text.back();
    return last == L'P' || last == L'p' || last == L'T' || last == L't';
}

NumberList readNumberList(std::wstring_view text) {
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
            list.numbers.back() = list.numbers.back() * 10 + static_cast<std::size_t>(text[i] - L'0');
        } else if (text[i] == L':') {
            list.numbers.push_back(0);
        }
    }
    return list;
}

void expandRelativeMemoryOption(std::wstring& text, const MemoryStatus& memory) {
    const NumberList list = readNumberList(text);
    const auto number = [&](std::size_t index) -> std::size_t {
        return index < list.numbers.size() ? list.numbers[index] : 0;
    };
    const std::size_t share = number(0);
    const std::size_t lowMb = number(1);
    const std::size_t highMb = number(2);
    const wchar_t suffix = text.back();
    const std::size_t base = (suffix == L'T' || suffix == L't') ? memory.availableVirtual : memory.totalPhysical;

    const double kilobytes = static_cast<double>(base / 1024) * (static_cast<double>(share) / 100.0);
    // Cut toward zero, then keep the low bits of the build's width. Absurd
    // shares wrap around instead of overflowing the conversion.
    const double wrapped = std::fmod(kilobytes, 18446744073709551616.0);
    std::size_t size = static_cast<std::size_t>(static_cast<unsigned long long>(wrapped));
    if (highMb != 0 && size > highMb * 1024) size = highMb * 1024;
    if (size < lowMb * 1024) size = lowMb * 1024;

    using Signed = std::make_signed_t<std::size_t>;
    text = text.substr(0, list.first) + std::to_wstring(static_cast<Signed>(size)) + L"K";
}

std::size_t stackSizeFromOption(std::wstring_view option) {
    const std::wstring_view value = option.substr(4);
    const NumberList list = readNumberList(value);
    if (list.first != 0 || list.numbers.size() != 1) return 0;
    std::size_t multiplier = 1;
    switch (value.back()) {
    case L'G': case L'g': multiplier = 1024 * 1024 * 1024; break;
    case L'M': case L'm': multiplier = 1024 * 1024; break;
    case L'K': case L'k': multiplier = 1024; break;
    default: break;
    }
    return list.numbers.front() * multiplier;
}

}  // namespace zelt
