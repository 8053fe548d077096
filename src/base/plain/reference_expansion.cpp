#include "base/plain/reference_expansion.h"

namespace zelt {

std::wstring expandReferences(std::wstring_view text, const VariableLookup& lookup) {
    std::wstring result;
    result.reserve(text.size());
    size_t position = 0;
    while (position < text.size()) {
        const size_t open = text.find(L'%', position);
        if (open == std::wstring_view::npos) break;
        result.append(text.substr(position, open - position));
        const size_t close = text.find(L'%', open + 1);
        if (close != std::wstring_view::npos && close > open + 1) {
            if (auto value = lookup(text.substr(open + 1, close - open - 1))) {
                result.append(*value);
                position = close + 1;
                continue;
            }
        }
        result.push_back(L'%');
        position = open + 1;
    }
    if (position < text.size()) result.append(text.substr(position));
    return result;
}

}  // namespace zelt
