#include "pack/settings_bytes.h"

#include <cstdint>

#include "base/plain/little_endian.h"

namespace zelt::pack {

std::string withCrLfLineEnds(std::string_view settings) {
    const std::size_t width = settings.starts_with(utf16Mark) ? 2 : 1;
    const std::string_view crlf = width == 2 ? std::string_view("\r\0\n\0", 4) : std::string_view("\r\n");
    std::size_t at = width == 2 ? utf16Mark.size() : 0;
    std::string written(settings.substr(0, at));
    while (fits(settings, at, width)) {
        const std::uint32_t unit = readLittle(settings, at, width);
        if (unit != '\r' && unit != '\n') {
            written += settings.substr(at, width);
            at += width;
            continue;
        }
        written += crlf;
        const bool pair = unit == '\r' && fits(settings, at + width, width) && readLittle(settings, at + width, width) == '\n';
        at += pair ? 2 * width : width;
    }
    return written + std::string(settings.substr(at));
}

}  // namespace zelt::pack
