#include "win/event_log.h"

#include <windows.h>

namespace zelt {

void reportErrorEvent(const std::wstring& source, const std::wstring& text) {
    const HANDLE log = RegisterEventSourceW(nullptr, source.c_str());
    if (log == nullptr) return;
    LPCWSTR strings[] = {text.c_str()};
    ReportEventW(log, EVENTLOG_ERROR_TYPE, 0, eventMessageId, nullptr, 1, 0, strings, nullptr);
    DeregisterEventSource(log);
}

}  // namespace zelt
