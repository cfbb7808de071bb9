/*
 * Turns the access list of a kernel object into plain entries that tests can compare. Each allow
 * entry gets its mask, its SID as text and, for four well-known accounts, their kind. Failures
 * come back as text in the result.
 */
#include "tests/platform/WindowsDacl.h"

#include <aclapi.h>
#include <sddl.h>

namespace platformtest::dacl {
namespace {

WELL_KNOWN_SID_TYPE wellKnownKind(PSID sid)
{
    for (WELL_KNOWN_SID_TYPE kind : {WinInteractiveSid, WinLocalSystemSid, WinBuiltinAdministratorsSid, WinWorldSid})
        if (IsWellKnownSid(sid, kind))
            return kind;
    return WinNullSid;
}

} // namespace

Dacl readDacl(HANDLE object)
{
    Dacl result;
    // The error code is that of the caller's failed open, so the handle has to be passed on with
    // no other system call between.
    if (!object) {
        result.error = "open for READ_CONTROL failed: " + std::to_string(GetLastError());
        return result;
    }
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD rc = GetSecurityInfo(object, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                                     nullptr, &descriptor);
    // The list lies inside the descriptor, which is separate memory: the handle can go now, the
    // descriptor only after the loop.
    CloseHandle(object);
    if (rc != ERROR_SUCCESS || !descriptor) {
        result.error = "GetSecurityInfo: " + std::to_string(rc);
        return result;
    }
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(descriptor, &control, &revision);
    result.isProtected = (control & SE_DACL_PROTECTED) != 0;
    for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        if (!GetAce(dacl, i, &ace))
            continue;
        auto* header = static_cast<ACE_HEADER*>(ace);
        // Other entry types may be laid out differently, so they are not read further, yet they
        // still count as entries.
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) {
            result.entries.push_back({WinNullSid, 0});
            continue;
        }
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
        char* text = nullptr;
        std::string sid;
        if (ConvertSidToStringSidA(&allowed->SidStart, &text)) {
            sid = text;
            LocalFree(text);
        }
        result.entries.push_back({wellKnownKind(&allowed->SidStart), allowed->Mask, sid});
    }
    LocalFree(descriptor);
    result.read = true;
    return result;
}

bool grantsAll(ACCESS_MASK mask, ACCESS_MASK kindAllAccess)
{
    // The whole mask is compared: a right more or less does not pass.
    return mask == GENERIC_ALL || mask == kindAllAccess;
}

} // namespace platformtest::dacl
