#include "pack/class_file.h"

namespace zelt::pack {
namespace {

constexpr std::string_view classFileMagic = "\xCA\xFE\xBA\xBE";
// Major 46 is Java 1.2; every release since has added one.
constexpr int releaseOffset = 44;

int byteAt(std::string_view bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }

}  // namespace

std::optional<int> classFileMajorVersion(std::string_view bytes) {
    // magic (4 bytes), minor (2), major (2), all big-endian.
    if (bytes.size() < 8 || !bytes.starts_with(classFileMagic)) return std::nullopt;
    return byteAt(bytes, 6) << 8 | byteAt(bytes, 7);
}

int javaReleaseOfClassFile(int majorVersion) { return majorVersion > releaseOffset ? majorVersion - releaseOffset : 1; }

}  // namespace zelt::pack
