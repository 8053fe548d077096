#include "config/plain/jvm_type.h"

namespace zelt {

JvmType jvmTypeFromSetting(std::wstring_view text) {
    if (text == L"server") return JvmType::Server;
    if (text == L"favor_server") return JvmType::FavorServer;
    return JvmType::Default;
}

}  // namespace zelt
