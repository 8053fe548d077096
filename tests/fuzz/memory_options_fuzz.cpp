// The memory options: relative sizes ("-Xmx50P", "-Xms10:512:2048T") and the
// stack size of "-Xss", at the widths of both launchers.
#include <cstring>
#include <cwctype>

#include "fuzz_support.h"
#include "jvm/command/plain/memory_options.h"

using namespace zelt;

namespace {

constexpr std::uint64_t widths[] = {0xFFFFFFFFull, 0xFFFFFFFFFFFFFFFFull};

bool allDigits(std::wstring_view text) {
    if (text.empty()) return false;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return false;
    }
    return true;
}

void checkNumbers(std::wstring_view text, std::uint64_t limit) {
    const NumberList list = readNumberList(text, limit);
    fuzz::check(list.first <= text.size(), "the list starts inside the text");
    for (std::uint64_t number : list.numbers) fuzz::check(number <= limit, "numbers saturate");
}

// The option becomes its head, a number of kilobytes that limit bytes hold,
// and "K"; the head is the text before the numbers.
void checkRelative(std::wstring_view option, const MemoryStatus& memory, std::uint64_t limit) {
    if (!isRelativeMemoryOption(option)) return;
    const std::size_t first = readNumberList(option, limit).first;
    std::wstring text(option);
    expandRelativeMemoryOption(text, memory, limit);
    fuzz::check(text.starts_with(option.substr(0, first)) && text.ends_with(L"K"), "head kept, K appended");
    const std::wstring kilobytes = text.substr(first, text.size() - first - 1);
    fuzz::check(allDigits(kilobytes) && kilobytes.size() <= 20, "a decimal size");
    fuzz::check(std::stoull(kilobytes) <= limit / 1024, "never beyond the width");
}

void checkStack(std::wstring_view option, std::uint64_t limit) {
    fuzz::check(stackSizeFromOption(option, limit) <= limit, "a stack the width can hold");
}

}  // namespace

// The first sixteen bytes are the memory sizes; the rest is the option's
// text after its head, tried behind each of the three heads.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryStatus memory;
    if (size >= 16) {
        std::memcpy(&memory.totalPhysical, data, 8);
        std::memcpy(&memory.availableVirtual, data + 8, 8);
        data += 16;
        size -= 16;
    }
    const std::wstring tail = fuzz::wideText(data, size);
    for (std::wstring_view head : {L"-Xmx", L"-Xms", L"-Xss", L"-Xm"}) {
        const std::wstring option = std::wstring(head) + tail;
        for (std::uint64_t limit : widths) {
            checkNumbers(option, limit);
            checkRelative(option, memory, limit);
            if (head == L"-Xss") checkStack(option, limit);
        }
    }
    return 0;
}
