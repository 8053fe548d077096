#include "instance/plain/instance_block.h"

#include <algorithm>

namespace zelt {
namespace {

constexpr std::size_t unitBytes = 2;

}  // namespace

std::wstring instanceNameOf(std::wstring_view executablePath) {
    return replacedAll(std::wstring(executablePath), L'\\', L'_');
}

std::size_t argumentBlockBytes(const TextList& arguments) {
    std::size_t bytes = unitBytes;
    for (const std::wstring& argument : arguments) bytes += unitBytes * argument.size() + unitBytes;
    return bytes;
}

bool fitsArgumentBlock(const TextList& arguments) { return argumentBlockBytes(arguments) <= argumentBlockSize; }

bool writeArgumentBlock(const TextList& arguments, ArgumentBlock block) {
    if (!fitsArgumentBlock(arguments)) return false;
    std::fill(block.begin(), block.end(), std::uint8_t{0});
    std::size_t at = 0;
    for (const std::wstring& argument : arguments) {
        for (const wchar_t unit : argument) {
            const auto value = static_cast<std::uint16_t>(unit);
            block[at++] = static_cast<std::uint8_t>(value & 0xFF);
            block[at++] = static_cast<std::uint8_t>(value >> 8);
        }
        at += unitBytes;  // the zero unit after the argument
    }
    return true;
}

TextList readArgumentBlock(ConstArgumentBlock block) {
    TextList arguments;
    std::wstring current;
    for (std::size_t at = 0; at + 1 < block.size(); at += unitBytes) {
        const auto unit = static_cast<wchar_t>(block[at] | (block[at + 1] << 8));
        if (unit != 0) {
            current.push_back(unit);
            continue;
        }
        arguments.push_back(std::move(current));
        current.clear();
        const std::size_t next = at + unitBytes;
        if (next + 1 >= block.size() || (block[next] == 0 && block[next + 1] == 0)) return arguments;
    }
    arguments.push_back(std::move(current));
    return arguments;
}

std::uint32_t readBlockField(std::span<const std::uint8_t, instanceBlockSize> block, std::size_t offset) {
    return static_cast<std::uint32_t>(block[offset]) | static_cast<std::uint32_t>(block[offset + 1]) << 8 |
           static_cast<std::uint32_t>(block[offset + 2]) << 16 | static_cast<std::uint32_t>(block[offset + 3]) << 24;
}

void writeBlockField(InstanceBlock block, std::size_t offset, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) block[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace zelt
