#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The user logged on at the console session, as a SID text ("S-1-5-21-...-1001"): the one user
// besides LocalSystem that the session agent's objects admit (ObjectSecurity::SystemAndUser).
//
// On Windows the console session's user token is asked for; that needs LocalSystem (the
// session agent runs as it). The host has no sessions: the calling user stands in, as the
// SID form of a Unix user ("S-1-22-1-<uid>"). Tests may set the answer on both systems.
class ConsoleUser {
public:
    // The console user's SID; empty when there is none or it cannot be read (error, when
    // given, then says why).
    static std::string sid(std::string* error = nullptr);

    // True for "S-1-<authority>-<sub>..." with decimal numbers only: an authority below 2^48 and
    // one to fifteen sub-authorities, each below 2^32. Nothing else may go into an access list.
    static bool isWellFormedSid(std::string_view text);

    // Makes sid() answer text (an empty text: no console user); nullopt returns to the system.
    static void setSidForTesting(std::optional<std::string> text);

private:
    static std::string systemSid(std::string& error);
};

} // namespace platform
