#include "platform/win/ObjectSecurityDescriptor.h"

#include "platform/ConsoleUser.h"
#include "platform/win/WinText.h"

#include <sddl.h>

namespace platform {

std::wstring ObjectSecurityDescriptor::sddl(ObjectSecurity security, std::string_view userSid)
{
    switch (security) {
    case ObjectSecurity::Default:
        return {};
    case ObjectSecurity::InteractiveUserAndSystem:
        // Protected DACL: generic all to the interactive logon group and LocalSystem,
        // nothing to anyone else, no inherited entries.
        return L"D:P(A;;GA;;;IU)(A;;GA;;;SY)";
    case ObjectSecurity::AdminsAndSystemSignalOnly:
        // Generic all to LocalSystem; administrators may only signal and wait
        // (EVENT_MODIFY_STATE | SYNCHRONIZE). Created by the service, which runs as
        // LocalSystem, so LocalSystem owns it.
        return L"D:P(A;;GA;;;SY)(A;;0x00100002;;;BA)";
    case ObjectSecurity::SystemAndUser:
        // Protected DACL: generic all to LocalSystem and the one user. The SID is checked to
        // be digits and dashes in SID form, so it cannot add entries of its own.
        if (!ConsoleUser::isWellFormedSid(userSid))
            return {};
        return L"D:P(A;;GA;;;SY)(A;;GA;;;" + WinText::toWide(userSid) + L")";
    case ObjectSecurity::SystemAndInteractiveSetOnly:
        // Protected DACL: generic all to LocalSystem; the interactive logon group gets
        // EVENT_MODIFY_STATE alone (set, not wait), which is what the main program opens with.
        return L"D:P(A;;GA;;;SY)(A;;0x00000002;;;IU)";
    }
    return {};
}

ObjectSecurityDescriptor::ObjectSecurityDescriptor(ObjectSecurity security, std::string_view userSid)
{
    if (security == ObjectSecurity::Default)
        return;
    const std::wstring text = sddl(security, userSid);
    if (text.empty()) {
        m_valid = false;
        m_error = "no well-formed user SID for the object's access list: \"" + std::string(userSid.substr(0, 64)) + "\"";
        return;
    }
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(text.c_str(), SDDL_REVISION_1, &m_descriptor, nullptr)) {
        m_error = WinText::lastErrorText();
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
