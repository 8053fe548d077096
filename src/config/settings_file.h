#pragma once
#include <string>

#include "config/settings_source.h"

namespace zelt {

// An INI file read and written through the Windows profile API on every call,
// so a write is visible to every later read. Section and key names compare
// without regard to case; the file may be ANSI or UTF-16 LE with a BOM.
class SettingsFile : public SettingsSource {
public:
    explicit SettingsFile(std::wstring path) : path_(std::move(path)) {}

    const std::wstring& path() const { return path_; }

    std::uint32_t readSignature(unsigned char (&signature)[4]) const override;
    std::wstring getString(std::wstring_view section, std::wstring_view key) const override;
    TextList sectionNames() const override;
    int writeString(std::wstring_view section, std::wstring_view key, std::wstring_view value) override;
    bool removeStore() override;

private:
    std::wstring path_;
};

}  // namespace zelt
