#include "pack/class_path_files.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>

#include "base/plain/path.h"
#include "base/plain/text.h"
#include "base/plain/unicode.h"
#include "common/host_path.h"

namespace zelt::pack {
namespace {

wchar_t folded(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

std::wstring textOf(const std::filesystem::path& path) { return fromUtf8(tools::utf8Of(path)); }

// A path in the launcher's form as a path of this machine; nothing for one
// that names another machine's drive or share.
std::optional<std::filesystem::path> hostPath(const std::wstring& text) {
#ifdef _WIN32
    return std::filesystem::path(text);
#else
    if (isAbsolutePath(text)) return std::nullopt;
    return std::filesystem::path(toUtf8(replacedAll(text, L'\\', L'/')));
#endif
}

// What a search of `folder` finds, each name with its path: "." and ".."
// first, as Windows finds them too, then the folder's entries by name.
std::vector<std::pair<std::wstring, std::filesystem::path>> searchedNames(const std::filesystem::path& folder) {
    std::vector<std::pair<std::wstring, std::filesystem::path>> names = {{L".", folder / "."}, {L"..", folder / ".."}};
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        names.emplace_back(textOf(item.path().filename()), item.path());
    }
    std::sort(names.begin() + 2, names.end());
    return names;
}

// Collects the files of the entries in their order, each file once.
class Finder {
public:
    explicit Finder(const std::string& folder) : folderText_(launcherFolderText(folder)) {}

    void take(const ClassPathEntry& entry) {
        const bool found = entry.searched ? search(entry.path) : takeAsWritten(entry.path);
        found_.complete = found_.complete && found;
    }
    ClassPathFiles result() { return std::move(found_); }

private:
    bool takeAsWritten(const std::wstring& text);
    bool search(const std::wstring& pattern);
    void add(const std::wstring& text, const std::filesystem::path& path);

    std::wstring folderText_;
    std::set<std::filesystem::path> seen_;
    ClassPathFiles found_;
};

bool Finder::takeAsWritten(const std::wstring& text) {
    const std::optional<std::filesystem::path> path = hostPath(text);
    std::error_code error;
    if (!path || !std::filesystem::exists(*path, error)) return false;
    add(text, *path);
    return true;
}

bool Finder::search(const std::wstring& pattern) {
    const std::wstring folderText = cutAtLastBackslash(pattern);
    const std::wstring namePattern = pattern.substr(std::min(pattern.size(), folderText.size() + 1));
    const std::optional<std::filesystem::path> folder = hostPath(folderText);
    std::error_code error;
    if (!folder || !std::filesystem::is_directory(*folder, error)) return false;
    bool any = false;
    for (const auto& [name, path] : searchedNames(*folder)) {
        if (!matchesSearchPattern(name, namePattern)) continue;
        add(folderText + L"\\" + name, path);
        any = true;
    }
    return any;
}

void Finder::add(const std::wstring& text, const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path normal = std::filesystem::weakly_canonical(path, error);
    if (!seen_.insert(error ? path : normal).second) return;
    const std::wstring prefix = folderText_ + L"\\";
    const std::wstring name = text.starts_with(prefix) ? text.substr(prefix.size()) : text;
    found_.files.push_back({text.starts_with(prefix) ? toUtf8(name) : tools::utf8Of(path), tools::utf8Of(path),
                            std::filesystem::is_directory(path, error)});
}

}  // namespace

std::wstring launcherFolderText(const std::string& folder) { return resolveDotSegments(fromUtf8(folder)); }

ClassPathFiles findClassPathFiles(const std::vector<ClassPathEntry>& entries, const std::string& folder) {
    Finder finder(folder);
    for (const ClassPathEntry& entry : entries) finder.take(entry);
    return finder.result();
}

bool folderHolds(const std::string& folder, const std::string& relative) {
    std::error_code error;
    return std::filesystem::is_regular_file(tools::pathOf(folder) / tools::pathOf(relative), error);
}

bool matchesSearchPattern(std::wstring_view name, std::wstring_view pattern) {
    // The last "*" seen and where in the name its match would end next.
    std::size_t star = std::wstring_view::npos;
    std::size_t resume = 0;
    std::size_t n = 0;
    std::size_t p = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == L'?' || folded(pattern[p]) == folded(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == L'*') {
            star = p++;
            resume = n;
        } else if (star != std::wstring_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') ++p;
    return p == pattern.size();
}

}  // namespace zelt::pack
