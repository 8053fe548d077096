#include "jre/plain/pe_machine.h"

namespace zelt {
namespace {

std::uint32_t readLittleEndian(const unsigned char* data, std::size_t bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = bytes; i > 0; --i) value = (value << 8) | data[i - 1];
    return value;
}

}  // namespace

std::optional<std::uint16_t> peMachine(const unsigned char* data, std::size_t size) {
    constexpr std::size_t dosHeaderSize = 64;
    constexpr std::size_t lfanewOffset = 0x3C;
    constexpr std::uint32_t ntSignature = 0x00004550;  // "PE\0\0"
    if (data == nullptr || size < dosHeaderSize || data[0] != 'M' || data[1] != 'Z') return std::nullopt;
    const std::uint32_t ntOffset = readLittleEndian(data + lfanewOffset, 4);
    // The signature and the Machine field that follows it must both fit.
    if (ntOffset > size || size - ntOffset < 6) return std::nullopt;
    if (readLittleEndian(data + ntOffset, 4) != ntSignature) return std::nullopt;
    return static_cast<std::uint16_t>(readLittleEndian(data + ntOffset + 4, 2));
}

bool handsOverToPair(std::optional<std::uint16_t> library, std::optional<std::uint16_t> pair, std::uint16_t own) {
    if (!library || *library == own) return false;
    return !pair || *pair == *library;
}

}  // namespace zelt
