#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace zelt {

// The machine a PE file on disk is built for; nothing when the file cannot
// be opened or is no PE image.
std::optional<std::uint16_t> imageMachine(const std::wstring& path);

}  // namespace zelt
