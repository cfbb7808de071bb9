#include "platform/win/ObjectSecurityDescriptor.h"

#include <sddl.h>

namespace platform {

const wchar_t* ObjectSecurityDescriptor::sddl(ObjectSecurity security)
{
    switch (security) {
    case ObjectSecurity::Default:
        return nullptr;
    case ObjectSecurity::InteractiveUserAndSystem:
        // Protected DACL: generic all to the interactive logon group and LocalSystem,
        // nothing to anyone else, no inherited entries.
        return L"D:P(A;;GA;;;IU)(A;;GA;;;SY)";
    case ObjectSecurity::AdminsAndSystemSignalOnly:
        // Generic all to LocalSystem; administrators may only signal and wait
        // (EVENT_MODIFY_STATE | SYNCHRONIZE). Created by the service, which runs as
        // LocalSystem, so LocalSystem owns it.
        return L"D:P(A;;GA;;;SY)(A;;0x00100002;;;BA)";
    }
    return nullptr;
}

ObjectSecurityDescriptor::ObjectSecurityDescriptor(ObjectSecurity security)
{
    const wchar_t* text = sddl(security);
    if (!text)
        return;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(text, SDDL_REVISION_1, &m_descriptor, nullptr)) {
        m_descriptor = nullptr;
        m_valid = false;
        return;
    }
    m_attributes.nLength = sizeof(m_attributes);
    m_attributes.lpSecurityDescriptor = m_descriptor;
    m_attributes.bInheritHandle = FALSE;
}

ObjectSecurityDescriptor::~ObjectSecurityDescriptor()
{
    if (m_descriptor)
        LocalFree(m_descriptor);
}

} // namespace platform
