#pragma once
// The text of one control in an extended dialog template (DLGTEMPLATEEX),
// read and replaced: the runtime-not-found dialog shows the download address
// as the text of its link.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelt::pack {

// The text of control `id`; nothing when the template is malformed, has no
// such control or the control's title is a resource number.
std::optional<std::u16string> controlText(std::string_view dialog, std::uint32_t id);

// The template with the text of control `id` replaced; nothing as above.
std::optional<std::string> withControlText(std::string_view dialog, std::uint32_t id, std::u16string_view text);

}  // namespace zelt::pack
