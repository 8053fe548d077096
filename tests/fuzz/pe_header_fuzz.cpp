// The machine of a PE image from whatever bytes a runtime folder's jvm.dll
// holds.
#include "fuzz_support.h"
#include "jre/plain/pe_machine.h"

using namespace zelt;

namespace {

std::uint32_t littleEndian(const std::uint8_t* bytes, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) value |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<std::uint16_t> machine = peMachine(data, size);
    if (!machine) return 0;
    // An answer means the headers were really there, inside the bytes.
    fuzz::check(size >= 64 && data[0] == 'M' && data[1] == 'Z', "a DOS header");
    const std::uint64_t offset = littleEndian(data + 0x3C, 4);
    fuzz::check(offset + 6 <= size, "the NT headers lie inside the file");
    fuzz::check(littleEndian(data + offset, 4) == 0x00004550, "the PE signature");
    fuzz::check(*machine == littleEndian(data + offset + 4, 2), "the Machine field");
    return 0;
}
