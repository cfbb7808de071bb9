#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The system's event log: information entries under a source name.
//
// On Windows RegisterEventSourceW and ReportEventW (application log, information type); on the
// host syslog (LOG_USER | LOG_INFO) with the source as its tag. While recording (tests) the
// entries are kept as "<source>: <text>" instead of being written.
class EventLog {
public:
    static bool reportInformation(std::string_view source, std::string_view text);

    static void setRecordingForTesting(bool on);
    static std::vector<std::string> recordedEntries();

private:
    static bool systemReport(const std::string& source, const std::string& text);
};

} // namespace platform
