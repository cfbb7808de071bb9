/*
 * Writes one informational entry to the local machine's Windows event log under the given source
 * name. It registers the source, reports the text as the entry's single string and closes the
 * handle again, returning false if either of the first two steps fails.
 */
#include "platform/EventLog.h"

#include "platform/win/WinText.h"

#include <windows.h>

namespace platform {

bool EventLog::systemReport(const std::string& source, const std::string& text)
{
    const std::wstring wideSource = WinText::toWide(source);
    HANDLE log = RegisterEventSourceW(nullptr, wideSource.c_str());
    if (!log)
        return false;
    const std::wstring wideText = WinText::toWide(text);
    // Holds a pointer into wideText, which must live until the report is made.
    const wchar_t* strings[] = {wideText.c_str()};
    const bool reported = ReportEventW(log, EVENTLOG_INFORMATION_TYPE, 0, 0, nullptr, 1, 0, strings, nullptr);
    DeregisterEventSource(log);
    return reported;
}

} // namespace platform
