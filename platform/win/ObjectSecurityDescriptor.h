#pragma once

#include "platform/NamedObjectTypes.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace platform {

// The security attributes a named object is created with, built from an SDDL string.
// Handles are never inherited. attributes() is nullptr for ObjectSecurity::Default
// (the creator's default security) and when the descriptor could not be built; check
// isValid() before creating an object that must not fall back to default security.
class ObjectSecurityDescriptor {
public:
    // userSid: the user of ObjectSecurity::SystemAndUser; the other kinds ignore it.
    explicit ObjectSecurityDescriptor(ObjectSecurity security, std::string_view userSid = {});
    ~ObjectSecurityDescriptor();
    ObjectSecurityDescriptor(const ObjectSecurityDescriptor&) = delete;
    ObjectSecurityDescriptor& operator=(const ObjectSecurityDescriptor&) = delete;

    // The SDDL text of a security choice; empty for Default, and for SystemAndUser with a
    // SID that is not a well-formed SID text (nothing else is ever put into the descriptor).
    static std::wstring sddl(ObjectSecurity security, std::string_view userSid = {});

    // Whether the object behind handle (opened with READ_CONTROL) has what a create with
    // ObjectSecurity::SystemAndUser for userSid gives it: this process's user as its owner and
    // a protected access list of exactly two entries, full access (the generic right or
    // kindAllAccess, to which the system maps it) for LocalSystem, then for userSid. why says
    // what differs.
    static bool hasSystemAndUserSecurity(HANDLE handle, std::string_view userSid, ACCESS_MASK kindAllAccess,
                                         std::string& why);

    bool isValid() const { return m_valid; }
    // Why the descriptor could not be built, for the log.
    const std::string& errorText() const { return m_error; }
    SECURITY_ATTRIBUTES* attributes() { return m_descriptor ? &m_attributes : nullptr; }

private:
    PSECURITY_DESCRIPTOR m_descriptor = nullptr;
    SECURITY_ATTRIBUTES m_attributes{};
    bool m_valid = true;
    std::string m_error;
};

} // namespace platform
