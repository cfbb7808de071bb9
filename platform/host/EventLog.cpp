/*
 * Sends the report to syslog, which returns no result, hence the constant true.
 */
#include "platform/EventLog.h"

#include <syslog.h>

namespace platform {

bool EventLog::systemReport(const std::string& source, const std::string& text)
{
    syslog(LOG_USER | LOG_INFO, "%s: %s", source.c_str(), text.c_str());
    return true;
}

} // namespace platform
