// UTF-8 and UTF-16 conversions for tests that compare file bytes with the
// wide texts that Windows hands out.
#pragma once

#include <string>
#include <string_view>

namespace zelt::test {

std::wstring widen(std::string_view utf8);
std::string toUtf8(std::wstring_view text);

// Drops the '&' mnemonic markers of a control text ("&Yes" -> "Yes"); "&&"
// stands for one literal '&'.
std::wstring withoutMnemonics(std::wstring_view text);

}  // namespace zelt::test
