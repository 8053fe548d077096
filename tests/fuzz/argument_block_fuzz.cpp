// The argument block a second start hands to the running instance: read from
// whatever bytes the shared mapping holds, and written from any arguments.
#include <algorithm>
#include <array>
#include <cstring>

#include "instance/plain/instance_block.h"
#include "fuzz_support.h"

using namespace zelt;

namespace {

// Whatever another process left in the block reads as a bounded list of
// texts without a zero unit.
void checkReading(const std::uint8_t* data, std::size_t size) {
    std::array<std::uint8_t, argumentBlockSize> block{};
    std::memcpy(block.data(), data, std::min(size, block.size()));
    const TextList arguments = readArgumentBlock(ConstArgumentBlock(block));
    fuzz::check(!arguments.empty(), "at least one text");
    std::size_t units = 0;
    for (const std::wstring& argument : arguments) {
        fuzz::check(argument.find(L'\0') == std::wstring::npos, "a zero unit ends a text");
        units += argument.size() + 1;
    }
    fuzz::check(units <= argumentBlockSize / 2 + 1, "no more than the block holds");
}

// Written arguments read back as they were, up to an empty one after the
// first (its zero unit follows the previous one's: the end of the list); an
// empty first argument is a single zero unit and reads back. A list that
// does not fit leaves the block untouched.
void checkWriting(const TextList& arguments) {
    std::array<std::uint8_t, argumentBlockSize> block;
    block.fill(0xA5);
    if (!writeArgumentBlock(arguments, ArgumentBlock(block))) {
        fuzz::check(!fitsArgumentBlock(arguments), "only a list that does not fit is refused");
        fuzz::check(std::all_of(block.begin(), block.end(), [](std::uint8_t b) { return b == 0xA5; }),
                    "a refused list leaves the block as it was");
        return;
    }
    fuzz::check(argumentBlockBytes(arguments) <= argumentBlockSize, "what is written fits");
    TextList expected;
    for (const std::wstring& argument : arguments) {
        if (argument.empty() && !expected.empty()) break;
        expected.push_back(argument);
    }
    if (expected.empty()) expected.emplace_back();
    fuzz::check(readArgumentBlock(ConstArgumentBlock(block)) == expected, "arguments round trip");
}

}  // namespace

// The bytes are both a block as another process may have left it and,
// read as text, arguments one a line (zero units left out: the command
// line cannot hold them).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkReading(data, size);
    std::wstring text = fuzz::wideText(data, size);
    std::erase(text, L'\0');
    TextList arguments;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = std::min(text.find(L'\n', start), text.size());
        arguments.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    checkWriting(arguments);
    return 0;
}
