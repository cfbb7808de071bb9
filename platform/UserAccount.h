#pragma once

#include <string>

namespace platform {

// The account the program runs under.
class UserAccount {
public:
    // The security identifier of the process's user in its text form ("S-1-5-21-...-1001"),
    // the name of the user's key under HKEY_USERS. Windows reads it from the process token,
    // which names the right account also for domain and online accounts; the host answers
    // "S-1-5-21-0-0-0-" followed by the user id. False, with sid empty, when it cannot be
    // found.
    static bool currentSid(std::string& sid);
};

} // namespace platform
