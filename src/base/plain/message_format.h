#pragma once
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace zelt {

// printf-style filling of a string-table text: each %s takes the next text
// argument, %d the number in signed decimal, %% is a percent sign. The
// arguments are inserted as they are, percent signs included. A placeholder
// without an argument left is replaced by nothing.
std::wstring formatMessage(std::wstring_view format, std::initializer_list<std::wstring_view> texts,
                           std::optional<std::int32_t> number = std::nullopt);

// message with line below it, one line break between them whether or not
// message ends with one: a message's second line in plain words. An empty
// line adds nothing.
std::wstring withAddedLine(std::wstring message, std::wstring_view line);

}  // namespace zelt
