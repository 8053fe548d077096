#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "config/plain/profile_text.h"
#include "config/plain/settings_source.h"

namespace zelt {

// The largest settings file that is read. A larger one reads as empty, as an
// unreadable one does: a few hundred MB would exhaust a 32-bit process, and
// the per-user file is anybody's to write, sparse and huge included.
inline constexpr std::uint64_t largestSettingsFile = std::uint64_t{16} << 20;

// True when a file lies at path and is larger than that.
bool isTooLargeForSettings(const std::wstring& path);

// An INI file, read whole at the first read and answered from memory after
// that with the profile API's own rules (names compare without regard to
// case; the file may be ANSI or UTF-16 LE with a BOM). Writes still go
// through the profile API, so the file stays as Windows writes it, and drop
// what was read: a write through this object is seen by its later reads.
// A write through another object is not; stores live for one phase.
class SettingsFile : public SettingsSource {
public:
    explicit SettingsFile(std::wstring path) : path_(std::move(path)) {}

    const std::wstring& path() const { return path_; }

    std::uint32_t readSignature(unsigned char (&signature)[4]) const override;
    std::wstring getString(std::wstring_view section, std::wstring_view key) const override;
    // Nothing when the file does not hold the key.
    std::optional<std::wstring> findString(std::wstring_view section, std::wstring_view key) const {
        return content().findString(section, key);
    }
    TextList sectionNames() const override;
    int writeString(std::wstring_view section, std::wstring_view key, std::wstring_view value) override;
    bool removeStore() override;

private:
    const ProfileText& content() const;

    std::wstring path_;
    mutable std::optional<ProfileText> content_;
};

}  // namespace zelt
