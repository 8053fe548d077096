// A jar's bytes as the launcher reads them: the zip archive's directory, its
// entries inflated, and the manifest's main section.
#include "base/plain/jar_manifest.h"
#include "fuzz_support.h"

using namespace zelt;

namespace {

// Small limits, so that the fuzzer explores the checks rather than memory.
constexpr ZipLimits limits{1u << 20, 1u << 16};

void checkArchive(const ByteView& bytes) {
    ZipProblem problem = ZipProblem::None;
    const std::optional<ZipArchive> archive = ZipArchive::open(bytes, problem, limits);
    fuzz::check(archive.has_value() == (problem == ZipProblem::None), "an archive comes without a problem");
    if (!archive) return;
    fuzz::check(archive->entries().size() <= 0xFFFF, "at most the entries an end record can count");
    for (const ZipEntry& entry : archive->entries()) {
        const std::optional<std::string> content = archive->read(entry, problem);
        fuzz::check(content.has_value() == (problem == ZipProblem::None), "content comes without a problem");
        if (content) fuzz::check(content->size() == entry.size, "content has the size its directory records");
        if (content) fuzz::check(content->size() <= limits.entryBytes, "content stays within the limit");
    }
}

// Whatever is read must read the same once written back as its writer would.
void checkManifest(std::string_view text) {
    const std::optional<ManifestAttributes> main = readMainAttributes(text);
    if (!main) return;
    std::string written;
    for (const auto& [name, value] : main->attributes) {
        fuzz::check(!name.empty() && name.find_first_of(":\r\n") == std::string::npos && name.front() != ' ',
                    "a name is one word of its own line");
        fuzz::check(value.find_first_of("\r\n") == std::string::npos, "a value holds no line end");
        written += name + ": " + value + "\r\n";
    }
    const std::optional<ManifestAttributes> again = readMainAttributes(written);
    fuzz::check(again && again->attributes == main->attributes, "written back, the attributes read the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkArchive(ByteView(bytes));
    checkManifest(bytes);
    const JarManifest manifest = readJarManifest(ByteView(bytes));
    fuzz::check(manifest.outcome == JarManifestOutcome::Read || manifest.main.attributes.empty(),
                "attributes only from a manifest that was read");
    return 0;
}
