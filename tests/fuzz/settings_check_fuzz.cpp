// The settings check of zelt-pack on outside settings text and jar bytes:
// the bytes up to the first NUL are the settings beside the exe, the rest is
// the appended jar, whose class files' version bytes are read too.
#include <algorithm>

#include "fuzz_support.h"
#include "pack/class_file.h"
#include "pack/settings_check.h"

using namespace zelt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = std::min(bytes.find('\0'), bytes.size());
    pack::SettingsCheckInput input;
    input.file = pack::SettingsLayer{"app.ini", std::string(bytes.substr(0, cut))};
    input.builtIn = pack::SettingsLayer{"builtin.ini", std::string(bytes.substr(0, cut / 2))};
    input.jar = std::string(bytes.substr(std::min(cut + 1, bytes.size())));
    input.jarName = "app.jar";
    for (const pack::SettingsFinding& finding : pack::checkSettings(input)) {
        fuzz::check(!finding.text.empty() && !finding.isError, "a finding says something, as a warning");
        fuzz::check(finding.file == "app.ini" || finding.file == "builtin.ini" || finding.file == "app.jar",
                    "a finding names one of the files");
    }
    if (const std::optional<int> major = pack::classFileMajorVersion(bytes)) {
        fuzz::check(*major >= 0 && *major <= 0xFFFF && pack::javaReleaseOfClassFile(*major) >= 1, "a version in range");
    }
    return 0;
}
