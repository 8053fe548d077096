#include "jre/image_machine.h"

#include "jre/plain/pe_machine.h"
#include "win/mapped_view.h"

namespace zelt {

std::optional<std::uint16_t> imageMachine(const std::wstring& path) {
    MappedView image;
    if (!image.open(path)) return std::nullopt;
    return peMachine(image.data(), image.size());
}

}  // namespace zelt
