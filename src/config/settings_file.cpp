#include "config/settings_file.h"

#include "win/file_io.h"
#include "win/name_compare.h"
#include "win/narrow_text.h"

namespace zelt {

bool isTooLargeForSettings(const std::wstring& path) {
    const std::optional<std::uint64_t> size = fileSize(path);
    return size && *size > largestSettingsFile;
}

const ProfileText& SettingsFile::content() const {
    // A file that is missing, cannot be read or is too large reads as empty,
    // as the profile API answers a file without sections.
    if (!content_) {
        content_.emplace(decodeProfileBytes(readWholeFile(path_, largestSettingsFile), &fromAnsi),
                         &sameNameIgnoringCase);
    }
    return *content_;
}

std::uint32_t SettingsFile::readSignature(unsigned char (&signature)[4]) const {
    return readFileStart(path_, signature);
}

std::wstring SettingsFile::getString(std::wstring_view section, std::wstring_view key) const {
    return content().getString(section, key);
}

TextList SettingsFile::sectionNames() const { return content().sectionNames(); }

int SettingsFile::writeString(std::wstring_view section, std::wstring_view key, std::wstring_view value) {
    content_.reset();
    return writeProfileString(path_, std::wstring(section), std::wstring(key), std::wstring(value));
}

bool SettingsFile::removeStore() {
    content_.reset();
    return deleteFile(path_);
}

}  // namespace zelt
