// Version texts as registry key names and settings hold them, and the range
// an application accepts: parsing, printing, comparing and describing.
#include "fuzz_support.h"
#include "config/plain/java_version.h"
#include "resource_ids.h"

using namespace zelt;

namespace {

constexpr std::int32_t fills[] = {0, 65535};

std::size_t printedParts(const std::wstring& printed) {
    std::size_t parts = 1;
    for (wchar_t c : printed) parts += c == L'.' ? 1 : 0;
    return parts;
}

// What a message shows of a version reads back as the same version: the
// printed parts exactly, the parts left off (all 0 or 65535) as the fill.
void checkPrinting(const JavaVersion& version) {
    const std::wstring printed = version.toString();
    fuzz::check(printed.size() <= 4 * 10 + 3, "at most four numbers");
    const std::size_t parts = printedParts(printed);
    fuzz::check(parts >= 2 && parts <= 4, "two to four parts printed");
    for (std::int32_t fill : fills) {
        JavaVersion again;
        fuzz::check(again.parse(printed, fill), "a printed version parses");
        fuzz::check(again.toString() == printed, "printing is stable");
        bool leftOffAreFill = true;
        for (std::size_t i = parts; i < 4; ++i) leftOffAreFill = leftOffAreFill && version.parts[i] == fill;
        if (printed != L"0.0.0.0" && leftOffAreFill) fuzz::check(again == version, "printed version round trip");
    }
    JavaVersionRange range;
    fuzz::check(range.matchesPreferred(printed, version), "a version matches its own printed form");
}

JavaVersion parsed(std::wstring_view text, std::int32_t fill) {
    JavaVersion version;
    if (!version.parse(text, fill)) {
        fuzz::check(version == JavaVersion{}, "a failed parse leaves 0.0.0.0");
        return version;
    }
    for (std::int32_t part : version.parts) fuzz::check(part >= 0, "parts are never negative");
    checkPrinting(version);
    return version;
}

std::wstring rangeTexts(unsigned number) {
    switch (number) {
    case IDS_LATEST_VERSION: return L"latest version";
    case IDS_MAXIMUM_VERSION: return L"maximum version %s";
    case IDS_MINIMUM_VERSION: return L"minimum version %s";
    case IDS_VERSION_REQUIRED: return L"version %s is required";
    case IDS_VERSION_BETWEEN: return L"version between %s and %s";
    default: fuzz::check(false, "only the range texts are asked for"); return {};
    }
}

void checkDescription(const JavaVersionRange& range) {
    const std::wstring phrase = range.describe(rangeTexts);
    const std::wstring low = range.minimum.toString();
    const std::wstring high = range.maximum.toString();
    std::wstring expected;
    if (range.minimum.isUnset() && range.maximum.isUnset()) {
        expected = L"latest version";
    } else if (range.minimum.isUnset()) {
        expected = L"maximum version " + high;
    } else if (range.maximum.isUnset()) {
        expected = L"minimum version " + low;
    } else if (range.minimum == range.maximum) {
        expected = L"version " + low + L" is required";
    } else {
        expected = L"version between " + low + L" and " + high;
    }
    fuzz::check(phrase == expected, "the phrase names the bounds that are set");
}

void checkOrder(const JavaVersion& a, const JavaVersion& b, const JavaVersionRange& range) {
    fuzz::check(compare(a, b) == -compare(b, a), "comparison is antisymmetric");
    fuzz::check((compare(a, b) == 0) == (a == b), "equal exactly when all parts are");
    fuzz::check(range.admits(a) == (compare(range.minimum, a) <= 0 && compare(a, range.maximum) <= 0),
                "both bounds inclusive");
}

}  // namespace

// Four lines: minimum, maximum, preferred versions, a registry version.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::wstring> texts = fuzz::fields(fuzz::wideText(data, size), 4);
    JavaVersionRange range;
    range.minimum = minimumFromSetting(texts[0]);
    range.maximum = maximumFromSetting(texts[1]);
    range.preferred = splitPreferredVersions(texts[2]);
    if (texts[0] != L"any") fuzz::check(range.minimum == parsed(texts[0], 0), "minimum parsed with fill 0");
    if (texts[1] != L"any") fuzz::check(range.maximum == parsed(texts[1], 65535), "maximum parsed with fill 65535");
    checkDescription(range);

    const JavaVersion version = parsed(texts[3], 0);
    parsed(texts[3], 65535);
    checkOrder(version, range.minimum, range);
    checkOrder(range.maximum, version, range);
    for (const std::wstring& entry : range.preferred) {
        const bool matches = range.matchesPreferred(entry, version);
        JavaVersion wanted;
        wanted.parse(entry, 0);
        if (wanted == version) fuzz::check(matches, "an entry matches the version it names");
    }
    return 0;
}
