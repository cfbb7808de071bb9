#pragma once

#include "platform/NamedObjectTypes.h"

#include <windows.h>

namespace platform {

// The security attributes a named object is created with, built from an SDDL string.
// Handles are never inherited. attributes() is nullptr for ObjectSecurity::Default
// (the creator's default security) and when the descriptor could not be built; check
// isValid() before creating an object that must not fall back to default security.
class ObjectSecurityDescriptor {
public:
    explicit ObjectSecurityDescriptor(ObjectSecurity security);
    ~ObjectSecurityDescriptor();
    ObjectSecurityDescriptor(const ObjectSecurityDescriptor&) = delete;
    ObjectSecurityDescriptor& operator=(const ObjectSecurityDescriptor&) = delete;

    // The SDDL text of a security choice; nullptr for Default.
    static const wchar_t* sddl(ObjectSecurity security);

    bool isValid() const { return m_valid; }
    SECURITY_ATTRIBUTES* attributes() { return m_descriptor ? &m_attributes : nullptr; }

private:
    PSECURITY_DESCRIPTOR m_descriptor = nullptr;
    SECURITY_ATTRIBUTES m_attributes{};
    bool m_valid = true;
};

} // namespace platform
