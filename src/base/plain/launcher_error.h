#pragma once
// The one exception of the launcher: raised for failures that are not part of
// a normal launch (memory exhausted, an index outside a list, a size that
// overflows). Nothing on the launch path catches it.
#include <cstdint>
#include <stdexcept>

namespace zelt {

// HRESULT values carried by LauncherError. Spelled out here so that code
// which includes no Windows header can raise them.
namespace hresult {
constexpr std::uint32_t fail = 0x80004005;         // E_FAIL
constexpr std::uint32_t outOfMemory = 0x8007000E;  // E_OUTOFMEMORY
constexpr std::uint32_t invalidArg = 0x80070057;   // E_INVALIDARG
constexpr std::uint32_t bounds = 0x8000000B;       // E_BOUNDS
constexpr std::uint32_t arithmeticOverflow = 0x80070216;
}  // namespace hresult

class LauncherError : public std::runtime_error {
public:
    explicit LauncherError(std::uint32_t code, const char* what = "launcher error")
        : std::runtime_error(what), code_(code) {}
    std::uint32_t code() const noexcept { return code_; }

private:
    std::uint32_t code_;
};

}  // namespace zelt
