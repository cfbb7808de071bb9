#pragma once

// Windows only: the access list of a named object as the tests read it back.

#include <windows.h>

#include <string>
#include <vector>

namespace platformtest::dacl {

struct Ace {
    WELL_KNOWN_SID_TYPE who; // WinNullSid for a SID that is none of the well-known ones looked for
    ACCESS_MASK mask;
    std::string sid = {};    // the SID as text ("S-1-5-18")
};

struct Dacl {
    bool read = false;
    bool isProtected = false;
    std::vector<Ace> entries;
    std::string error;
};

// Reads the DACL through a handle opened for READ_CONTROL only (the creator owns the
// object, and owners may always read its security); closes the handle.
Dacl readDacl(HANDLE object);

// A granted mask as stored: either the generic right or what it maps to for the kind.
bool grantsAll(ACCESS_MASK mask, ACCESS_MASK kindAllAccess);

} // namespace platformtest::dacl
