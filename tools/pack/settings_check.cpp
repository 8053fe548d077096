#include "settings_check.h"

namespace zelt::pack {

std::vector<SettingsFinding> checkSettings(std::string_view, const std::string&, const std::string&) { return {}; }

}  // namespace zelt::pack
