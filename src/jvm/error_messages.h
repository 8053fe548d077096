#pragma once
// The launcher's one way to tell the user that a launch failed: a modal
// message box with the error icon and Windows' default caption.
#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace zelt {

void showError(HWND owner, std::wstring_view text);

// Fills the string-table text `formatId` (see formatMessage) and shows it.
void showFormattedError(HWND owner, unsigned formatId, std::initializer_list<std::wstring_view> texts,
                        std::optional<std::int32_t> number = std::nullopt);

}  // namespace zelt
