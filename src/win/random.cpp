#include "win/random.h"

#include <windows.h>
// RtlGenRandom, after windows.h.
#include <ntsecapi.h>

namespace zelt {

bool randomBytes(std::span<unsigned char> bytes) {
    return RtlGenRandom(bytes.data(), static_cast<ULONG>(bytes.size())) != FALSE;
}

}  // namespace zelt
