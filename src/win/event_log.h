#pragma once
// Entries in the Windows Application event log, under a source that the
// service's installation registers with the launcher's message table, whose
// one message shows the entry's text as it stands.
#include <string>

namespace zelt {

// Writes the text as an error entry of the source; nothing when the log
// refuses it (a service must go on whatever the log does).
void reportErrorEvent(const std::wstring& source, const std::wstring& text);

// The message table's one message: its text is the entry's first string.
inline constexpr unsigned long eventMessageId = 1;

}  // namespace zelt
