#include "platform/win/ObjectSecurityDescriptor.h"

#include "platform/ConsoleUser.h"
#include "platform/UserAccount.h"
#include "platform/win/WinText.h"

#include <aclapi.h>
#include <sddl.h>

#include <memory>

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
    case ObjectSecurity::SystemAndUser: {
        // Protected DACL: generic all to LocalSystem and the one user. The SID is checked to
        // be digits and dashes in SID form, so it cannot add entries of its own. The owner is
        // named, the process's own user (LocalSystem for the service's programs), so that an
        // object of this kind can be told from one made by somebody else.
        if (!ConsoleUser::isWellFormedSid(userSid))
            return {};
        std::string self;
        const std::wstring owner =
            UserAccount::currentSid(self) && ConsoleUser::isWellFormedSid(self) ? L"O:" + WinText::toWide(self) : L"";
        return owner + L"D:P(A;;GA;;;SY)(A;;GA;;;" + WinText::toWide(userSid) + L")";
    }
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

namespace {

struct LocalFreeDeleter {
    void operator()(void* memory) const { LocalFree(memory); }
};
using LocalMemory = std::unique_ptr<void, LocalFreeDeleter>;

std::string sidText(PSID sid)
{
    wchar_t* text = nullptr;
    if (!sid || !ConvertSidToStringSidW(sid, &text))
        return "?";
    std::string result = WinText::toUtf8(text);
    LocalFree(text);
    return result;
}

} // namespace

bool ObjectSecurityDescriptor::hasSystemAndUserSecurity(HANDLE handle, std::string_view userSid,
                                                        ACCESS_MASK kindAllAccess, std::string& why)
{
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD status = GetSecurityInfo(handle, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                         &owner, nullptr, &dacl, nullptr, &descriptor);
    if (status != ERROR_SUCCESS) {
        why = "its security cannot be read: " + WinText::errorText(status);
        return false;
    }
    const LocalMemory keep(descriptor);

    std::string self;
    if (!UserAccount::currentSid(self)) {
        why = "this process's own account cannot be read";
        return false;
    }
    if (!owner) {
        why = "it has no owner";
        return false;
    }
    if (sidText(owner) != self) {
        why = "its owner is " + sidText(owner) + ", not " + self;
        return false;
    }
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (!dacl || !GetSecurityDescriptorControl(descriptor, &control, &revision) || !(control & SE_DACL_PROTECTED)) {
        why = dacl ? "its access list takes entries from elsewhere" : "it has no access list (everyone may use it)";
        return false;
    }
    const std::string expected[] = {"S-1-5-18", std::string(userSid)};
    if (dacl->AceCount != 2) {
        why = "its access list has " + std::to_string(dacl->AceCount) + " entries, not 2";
        return false;
    }
    for (DWORD i = 0; i < 2; ++i) {
        void* entry = nullptr;
        if (!GetAce(dacl, i, &entry)) {
            why = "its access list cannot be read";
            return false;
        }
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) {
            why = "its access list holds an entry of type " + std::to_string(header->AceType);
            return false;
        }
        const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
        const std::string who = sidText(const_cast<DWORD*>(&allowed->SidStart));
        if (who != expected[i]) {
            why = "its access list admits " + who + (i == 1 ? " instead of the console user " + expected[1] : "");
            return false;
        }
        if (allowed->Mask != GENERIC_ALL && allowed->Mask != kindAllAccess) {
            why = "its access list grants " + who + " access " + std::to_string(allowed->Mask);
            return false;
        }
    }
    return true;
}

ObjectSecurityDescriptor::~ObjectSecurityDescriptor()
{
    if (m_descriptor)
        LocalFree(m_descriptor);
}

} // namespace platform
