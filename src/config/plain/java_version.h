#pragma once
// Java version numbers as read from the names of vendor registry keys
// ("1.8", "1.8.0_291", "11.0.2", "17"), and the version range an
// application accepts.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/plain/text.h"

namespace zelt {

struct JavaVersion {
    // parts[0] is the most significant.
    std::array<std::int32_t, 4> parts{};

    // Replaces the value by the version read from text: up to four runs of
    // ASCII digits, anything else only separates them; parts the text does
    // not supply get fill. False, with the value 0.0.0.0, when the text holds
    // no digit or a number above 2147483647.
    bool parse(std::wstring_view text, std::int32_t fill);

    // Short dotted form for messages: trailing parts that are 0 or 65535 are
    // left off, at least two parts are printed ("1.6", "11.0.2", "9.65535").
    std::wstring toString() const;

    // 0.0.0.0 and 65535.65535.65535.65535 stand for an absent bound.
    bool isUnset() const;

    friend bool operator==(const JavaVersion&, const JavaVersion&) = default;
};

// Negative, zero or positive; parts compared in order as signed numbers.
int compare(const JavaVersion& a, const JavaVersion& b);

// The value of "Minimum Version": exactly "any" is 0.0.0.0, anything else is
// parsed with fill 0 (a failed parse also gives 0.0.0.0).
JavaVersion minimumFromSetting(std::wstring_view text);

// The value of "Maximum Version": exactly "any" is 65535.65535.65535.65535,
// anything else is parsed with fill 65535. An empty or digit-less text gives
// 0.0.0.0, a maximum that admits nothing above 0.0.0.0.
JavaVersion maximumFromSetting(std::wstring_view text);

// "Preferred versions" cut at ";" by the splitList rule.
TextList splitPreferredVersions(std::wstring_view text);

// Looks up a text of the string table by its number.
using StringTableLookup = std::function<std::wstring(unsigned)>;

struct JavaVersionRange {
    JavaVersion minimum;
    JavaVersion maximum;
    TextList preferred;

    // Both bounds inclusive.
    bool admits(const JavaVersion& version) const;

    // Whether one entry of the preferred list names the version: the entry's
    // trailing zero parts are wildcards, so "1.8" matches every 1.8.x.y and
    // an entry without digits matches every version.
    bool matchesPreferred(std::wstring_view entry, const JavaVersion& version) const;

    // The range as a phrase for the runtime-not-found message, built from
    // the texts IDS_LATEST_VERSION to IDS_VERSION_BETWEEN that stringTable
    // returns.
    std::wstring describe(const StringTableLookup& stringTable) const;
};

}  // namespace zelt
