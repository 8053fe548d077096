// "%NAME%" references expanded against a fake environment.
#include <algorithm>
#include <map>

#include "base/plain/lists.h"
#include "base/plain/reference_expansion.h"
#include "fuzz_support.h"

using namespace zelt;

namespace {

// "NAME=VALUE" pieces separated by ";"; the first "=" ends the name.
std::map<std::wstring, std::wstring, std::less<>> environmentOf(std::wstring_view text) {
    std::map<std::wstring, std::wstring, std::less<>> environment;
    TextList pieces;
    splitList(text, L";", pieces);
    for (const std::wstring& piece : pieces) {
        const std::size_t equals = piece.find(L'=');
        if (equals != std::wstring::npos) environment.emplace(piece.substr(0, equals), piece.substr(equals + 1));
    }
    return environment;
}

void checkUnchanged(std::wstring_view text, const VariableLookup& lookup, const char* invariant) {
    fuzz::check(expandReferences(text, lookup) == text, invariant);
}

}  // namespace

// Line one: the environment; the rest: the text to expand.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::wstring> texts = fuzz::fields(fuzz::wideText(data, size), 2);
    const auto environment = environmentOf(texts[0]);
    const std::wstring_view text = texts[1];
    const std::size_t percents = static_cast<std::size_t>(std::count(text.begin(), text.end(), L'%'));

    std::size_t lookups = 0;
    std::size_t inserted = 0;
    const VariableLookup fake = [&](std::wstring_view name) -> std::optional<std::wstring> {
        ++lookups;
        fuzz::check(!name.empty() && name.find(L'%') == std::wstring_view::npos, "a name lies between two %");
        const auto found = environment.find(name);
        if (found == environment.end()) return std::nullopt;
        inserted += found->second.size();
        return found->second;
    };
    const std::wstring expanded = expandReferences(text, fake);
    // Values are inserted, never read again: the lookups are bounded by the
    // text alone, whatever the values hold.
    fuzz::check(lookups <= percents, "at most one lookup per %");
    fuzz::check(expanded.size() <= text.size() + inserted, "nothing but values added");
    if (percents == 0) fuzz::check(expanded == text, "a text without % stays");

    checkUnchanged(text, [](std::wstring_view) { return std::nullopt; }, "unknown names stay as written");
    checkUnchanged(text, [](std::wstring_view name) { return L"%" + std::wstring(name) + L"%"; },
                   "a reference replaced by itself leaves the text");
    return 0;
}
