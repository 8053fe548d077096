#include "config/plain/java_version.h"

#include "base/plain/lists.h"
#include "base/plain/message_format.h"
#include "config/plain/settings_schema.h"
#include "resource_ids.h"

namespace zelt {

namespace {

constexpr std::int32_t lowestPart = 0;
constexpr std::int32_t highestPart = 65535;
constexpr std::int64_t largestNumber = 2147483647;

bool isAsciiDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

size_t findDigit(std::wstring_view text, size_t from) {
    while (from < text.size() && !isAsciiDigit(text[from])) ++from;
    return from;
}

// Reads the run of digits at position into number; false when it exceeds
// largestNumber. The check runs per digit, so any run length is safe.
bool readNumber(std::wstring_view text, size_t& position, std::int32_t& number) {
    std::int64_t value = 0;
    for (; position < text.size() && isAsciiDigit(text[position]); ++position) {
        value = value * 10 + (text[position] - L'0');
        if (value > largestNumber) return false;
    }
    number = static_cast<std::int32_t>(value);
    return true;
}

bool isAbsentPart(std::int32_t part) { return part == lowestPart || part == highestPart; }

}  // namespace

bool JavaVersion::parse(std::wstring_view text, std::int32_t fill) {
    parts = {};
    size_t position = findDigit(text, 0);
    if (position == text.size()) return false;
    size_t read = 0;
    while (read < parts.size()) {
        if (!readNumber(text, position, parts[read])) {
            parts = {};
            return false;
        }
        ++read;
        position = findDigit(text, position);
        if (position == text.size()) break;
    }
    for (size_t i = read; i < parts.size(); ++i) parts[i] = fill;
    return true;
}

std::wstring JavaVersion::toString() const {
    int last = 3;
    while (last >= 0 && isAbsentPart(parts[last])) --last;
    if (last < 0) return L"0.0.0.0";
    if (last == 0) last = 1;
    std::wstring text = std::to_wstring(parts[0]);
    for (int i = 1; i <= last; ++i) text += L'.' + std::to_wstring(parts[i]);
    return text;
}

bool JavaVersion::isUnset() const {
    for (std::int32_t part : parts) {
        if (part != parts[0]) return false;
    }
    return isAbsentPart(parts[0]);
}

int compare(const JavaVersion& a, const JavaVersion& b) {
    for (size_t i = 0; i < a.parts.size(); ++i) {
        if (a.parts[i] != b.parts[i]) return a.parts[i] < b.parts[i] ? -1 : 1;
    }
    return 0;
}

JavaVersion minimumFromSetting(std::wstring_view text) {
    JavaVersion version;
    if (!namesNoBound(minimumVersionKey, text)) version.parse(text, lowestPart);
    return version;
}

JavaVersion maximumFromSetting(std::wstring_view text) {
    JavaVersion version;
    if (namesNoBound(maximumVersionKey, text)) {
        version.parts.fill(highestPart);
    } else {
        version.parse(text, highestPart);
    }
    return version;
}

TextList splitPreferredVersions(std::wstring_view text) {
    TextList entries;
    splitList(text, classPathSeparator, entries);
    return entries;
}

bool JavaVersionRange::admits(const JavaVersion& version) const {
    return compare(minimum, version) <= 0 && compare(version, maximum) <= 0;
}

bool JavaVersionRange::matchesPreferred(std::wstring_view entry, const JavaVersion& version) const {
    JavaVersion wanted;
    wanted.parse(entry, 0);
    size_t significant = wanted.parts.size();
    while (significant > 0 && wanted.parts[significant - 1] == 0) --significant;
    for (size_t i = 0; i < significant; ++i) {
        if (wanted.parts[i] != version.parts[i]) return false;
    }
    return true;
}

std::wstring JavaVersionRange::describe(const StringTableLookup& stringTable) const {
    const bool hasMinimum = !minimum.isUnset();
    const bool hasMaximum = !maximum.isUnset();
    if (!hasMinimum && !hasMaximum) return stringTable(IDS_LATEST_VERSION);
    if (!hasMinimum) return formatMessage(stringTable(IDS_MAXIMUM_VERSION), {maximum.toString()});
    if (!hasMaximum) return formatMessage(stringTable(IDS_MINIMUM_VERSION), {minimum.toString()});
    if (minimum == maximum) return formatMessage(stringTable(IDS_VERSION_REQUIRED), {minimum.toString()});
    return formatMessage(stringTable(IDS_VERSION_BETWEEN), {minimum.toString(), maximum.toString()});
}

}  // namespace zelt
