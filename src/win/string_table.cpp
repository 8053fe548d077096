#include "win/string_table.h"

#include <windows.h>

namespace zelt {

std::wstring loadStringTableText(unsigned number) {
    // With a buffer size of 0 LoadStringW hands back a pointer into the
    // resource itself, so no text is ever cut to a buffer.
    const wchar_t* text = nullptr;
    const int length = LoadStringW(GetModuleHandleW(nullptr), number, reinterpret_cast<LPWSTR>(&text), 0);
    if (length <= 0 || text == nullptr) return {};
    return std::wstring(text, static_cast<size_t>(length));
}

}  // namespace zelt
