#pragma once
// GUIDs that stay the same from build to build: name-based (version 5,
// SHA-1) within a namespace GUID, so that an MSI's components keep theirs
// across versions and the WiX toolset and wixl agree on them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelt::pack {

using Guid = std::array<std::uint8_t, 16>;

// The SHA-1 digest of `bytes`.
std::array<std::uint8_t, 20> sha1(std::string_view bytes);

// "6A3E1D0C-1111-4A5B-9C2D-0123456789AB", with or without braces, in any
// case; nothing for any other text.
std::optional<Guid> parseGuid(std::string_view text);

// The upper-case form without braces.
std::string guidText(const Guid& guid);

// The version-5 GUID of `name` (UTF-8) in `space`.
Guid nameGuid(const Guid& space, std::string_view name);

}  // namespace zelt::pack
