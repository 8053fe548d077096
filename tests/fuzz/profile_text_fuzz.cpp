// A settings file's bytes decoded and read the way the profile API reads
// them. Whatever the bytes: every listed section is found again by its name,
// only the first section of a name answers, and every answer spans one line.
#include "config/plain/profile_text.h"
#include "base/plain/text.h"
#include "fuzz_support.h"

using namespace zelt;

namespace {

std::wstring latin1(std::string_view bytes) {
    std::wstring text;
    for (char c : bytes) text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return text;
}

bool isBlank(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r') || c == 0x1A; }

// The key of a line as the reader sees it, or empty when the line holds none.
std::wstring keyOfLine(std::wstring_view line) {
    while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
    if (line.empty() || line.front() == L';' || line.front() == L'[') return {};
    line = line.substr(0, line.find(L'='));
    line = line.substr(0, line.find(L'\0'));
    while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
    while (!line.empty() && line.front() == L' ') line.remove_prefix(1);
    return std::wstring(line);
}

void checkAnswer(const std::wstring& value) {
    fuzz::check(value.find_first_of(L"\r\n") == std::wstring::npos, "a value spans one line");
    fuzz::check(value.find(L'\0') == std::wstring::npos, "a value ends at a NUL");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::wstring text = decodeProfileBytes(bytes, &latin1);
    if (!bytes.starts_with("\xFF\xFE")) fuzz::check(text.size() == bytes.size(), "ANSI: one character a byte");
    const ProfileText profile(text, &equalsIgnoringCase);

    // A NUL cuts a name after its blanks were trimmed, as the profile API
    // cuts it, and leaves blanks that no name asked for can match.
    const bool withoutNul = text.find(L'\0') == std::wstring::npos;
    const TextList names = profile.sectionNames();
    for (const std::wstring& name : names) {
        fuzz::check(!name.empty(), "no empty name listed");
        fuzz::check(name.find_first_of(L"]\r\n") == std::wstring::npos, "a name ends at ] and at the line end");
        if (withoutNul) fuzz::check(!isBlank(name.front()) && !isBlank(name.back()), "names trimmed");
    }
    // Every key line of the text is asked for in every listed section: the
    // answers never hold a line end, and asking twice gives the same answer.
    std::wstring_view rest = text;
    std::size_t asked = 0;
    while (!rest.empty() && asked < 64) {
        const std::size_t end = std::min(rest.find_first_of(L"\r\n"), rest.size());
        const std::wstring key = keyOfLine(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (key.empty()) continue;
        ++asked;
        for (const std::wstring& name : names) {
            const std::wstring value = profile.getString(name, key);
            checkAnswer(value);
            fuzz::check(profile.getString(name, key) == value, "reads are stable");
        }
    }
    // Each listed name is found again as a section: a header of that name
    // put first answers for its key. Put last, it changes nothing, for only
    // the first section of a name answers.
    for (std::size_t i = 0; withoutNul && i < names.size() && i < 16; ++i) {
        const std::wstring header = L"[" + names[i] + L"]\r\nprobe=found\r\n";
        fuzz::check(ProfileText(header + text, &equalsIgnoringCase).getString(names[i], L"probe") == L"found",
                    "a listed name is found again");
        fuzz::check(ProfileText(text + L"\r\n" + header, &equalsIgnoringCase).getString(names[i], L"probe") ==
                        profile.getString(names[i], L"probe"),
                    "a later section of the same name is not merged");
        fuzz::check(profile.getString(names[i], L"").empty(), "an empty key is never found");
    }
    return 0;
}
