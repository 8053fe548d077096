#pragma once
#include <string>
#include <string_view>

namespace zelt {

// Converts to the ANSI code page of the calling thread (CP_THREAD_ACP);
// characters the code page lacks become its default character. This is the
// one place where the launcher makes narrow text (VM options, class names).
std::string toThreadAnsi(std::wstring_view text);

}  // namespace zelt
