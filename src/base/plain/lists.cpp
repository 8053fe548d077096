#include "base/plain/lists.h"

namespace zelt {

void splitList(std::wstring_view text, std::wstring_view separator, TextList& list) {
    list.clear();
    if (text.empty()) return;
    if (separator.empty()) {
        // Searching for an empty separator finds it everywhere without moving on.
        list.emplace_back(text);
        return;
    }
    size_t position = 0;
    while (position < text.size()) {
        const size_t found = text.find(separator, position);
        if (found == std::wstring_view::npos) {
            list.emplace_back(text.substr(position));
            return;
        }
        list.emplace_back(text.substr(position, found - position));
        position = found + separator.size();
    }
}

}  // namespace zelt
