#include "platform/SystemInstallerCheck.h"

#include "platform/win/WinText.h"

#include <windows.h>

#include <softpub.h>
#include <wintrust.h>

#include <cstdio>

namespace platform {
namespace {

std::string hexStatus(LONG status)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(status));
    return text;
}

std::string trustFailure(LONG status)
{
    switch (static_cast<HRESULT>(status)) {
    case TRUST_E_NOSIGNATURE:
    case TRUST_E_SUBJECT_FORM_UNKNOWN:
    case TRUST_E_PROVIDER_UNKNOWN:
        return "the file is not signed (" + hexStatus(status) + ")";
    case TRUST_E_EXPLICIT_DISTRUST:
        return "the signer is distrusted (" + hexStatus(status) + ")";
    case TRUST_E_SUBJECT_NOT_TRUSTED:
        return "the signature is not trusted (" + hexStatus(status) + ")";
    default:
        return "the signature is not valid (" + hexStatus(status) + ")";
    }
}

} // namespace

// Authenticode, as Explorer checks a downloaded program before it runs it: the whole file's
// digest against its signature and the signer's chain up to a trusted root. No dialog is
// shown; revocation is not looked up on the network.
bool SystemInstallerCheck::isTrusted(const std::string& path, std::string& reason)
{
    const std::wstring widePath = WinText::toWide(path);
    const DWORD attributes = GetFileAttributesW(widePath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        reason = "cannot read " + path + ": " + WinText::lastErrorText();
        return false;
    }

    WINTRUST_FILE_INFO file = {};
    file.cbStruct = sizeof file;
    file.pcwszFilePath = widePath.c_str();

    WINTRUST_DATA data = {};
    data.cbStruct = sizeof data;
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &file;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    data.dwProvFlags = WTD_CACHE_ONLY_URL_RETRIEVAL;

    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    // The state the verification kept is released whatever the outcome.
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);

    if (status == ERROR_SUCCESS)
        return true;
    reason = trustFailure(status);
    return false;
}

} // namespace platform
