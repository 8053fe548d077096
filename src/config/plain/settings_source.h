#pragma once
// One interface over the places settings come from: an INI file, the text
// built into the executable, and the layered view of both that the launcher
// reads its keys through.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/plain/text.h"

namespace zelt {

class SettingsSource {
public:
    virtual ~SettingsSource() = default;
    // First 4 bytes of the store; returns a Windows error code, 0 on success.
    virtual std::uint32_t readSignature(unsigned char (&signature)[4]) const = 0;
    // Text of a key, empty when there is none.
    virtual std::wstring getString(std::wstring_view section, std::wstring_view key) const = 0;
    virtual TextList sectionNames() const = 0;
    // Nonzero on success; callers ignore the result.
    virtual int writeString(std::wstring_view section, std::wstring_view key, std::wstring_view value) = 0;
    virtual bool removeStore() = 0;
};

}  // namespace zelt
