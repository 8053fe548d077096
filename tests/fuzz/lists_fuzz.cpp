// Cutting settings into lists: any separator, and the ";" of "Class Path"
// and "Preferred versions".
#include "base/plain/lists.h"
#include "base/plain/path.h"
#include "fuzz_support.h"
#include "jvm/command/plain/class_path_entries.h"

using namespace zelt;

namespace {

// Joining the entries again gives the text, short of a final separator
// (the piece after it is empty and no entry).
void checkSplit(std::wstring_view text, std::wstring_view separator) {
    TextList list{L"stale"};
    splitList(text, separator, list);
    if (text.empty()) {
        fuzz::check(list.empty(), "an empty text gives no entry");
        return;
    }
    if (separator.empty()) {
        fuzz::check(list.size() == 1 && list.front() == text, "an empty separator cuts nothing");
        return;
    }
    fuzz::check(!list.empty() && list.size() <= text.size(), "one entry at least, no more than characters");
    fuzz::check(!list.back().empty() || list.size() == 1 || text.ends_with(separator),
                "only a final separator leaves an empty last entry");
    std::wstring again = fuzz::joined(list, separator);
    if (again != text) again += separator;
    fuzz::check(again == text, "the entries joined give the text");
}

// Every class-path entry lands somewhere: a relative one in the executable's
// folder, an absolute one as written; none is empty.
void checkClassPathEntries(std::wstring_view text) {
    TextList split;
    splitList(text, classPathSeparator, split);
    const std::vector<ClassPathEntry> entries = classPathEntries(text, [](std::wstring&) {}, L"C:\\App");
    fuzz::check(entries.size() <= split.size(), "no more entries than pieces");
    for (const ClassPathEntry& entry : entries) {
        fuzz::check(!entry.path.empty() && isAbsolutePath(entry.path), "each entry is an absolute path");
        fuzz::check(entry.searched || entry.path.find(L'*') == std::wstring::npos, "a wildcard is always searched for");
    }
}

}  // namespace

// Line one: the separator; the rest: the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::wstring> texts = fuzz::fields(fuzz::wideText(data, size), 2);
    checkSplit(texts[1], texts[0]);
    checkSplit(texts[1], classPathSeparator);
    checkSplit(texts[1], L"\\");
    checkClassPathEntries(texts[1]);
    return 0;
}
