/*
 * Checks a file's Authenticode signature and reads who signed it. verifySignature() runs the trust
 * check, takes the signer's name and SHA-1 thumbprint from the state which that check keeps, and
 * then closes the state. A rejected signature becomes a readable reason that includes the status
 * code. Whether the signer is the expected one is not decided here; the caller gets the name and
 * thumbprint for that.
 */
#include "platform/SystemInstallerCheck.h"

#include "platform/win/WinText.h"

#include <windows.h>

#include <wincrypt.h>
#include <softpub.h>
#include <wintrust.h>

#include <cstdio>
#include <vector>

namespace platform {
namespace {

std::string hexStatus(LONG status)
{
    // "0x" and eight digits take 10 characters plus the NUL; TRUST_E_NOSIGNATURE gives
    // "0x800B0100".
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(status));
    return text;
}

std::string trustFailure(LONG status)
{
    switch (static_cast<HRESULT>(status)) {
    // A file of a type that no signature provider recognises is reported as unsigned too.
    case TRUST_E_NOSIGNATURE:
    case TRUST_E_SUBJECT_FORM_UNKNOWN:
    case TRUST_E_PROVIDER_UNKNOWN:
        return "the file is not signed (" + hexStatus(status) + ")";
    case TRUST_E_EXPLICIT_DISTRUST:
        return "the signer is distrusted (" + hexStatus(status) + ")";
    case TRUST_E_SUBJECT_NOT_TRUSTED:
        return "the signature is not trusted (" + hexStatus(status) + ")";
    // A changed file (TRUST_E_BAD_DIGEST) and an expired certificate (CERT_E_EXPIRED) both end up
    // here; the code in the text tells them apart.
    default:
        return "the signature is not valid (" + hexStatus(status) + ")";
    }
}

// The signer of a verified file: the leaf certificate of its first signature.
bool signerOf(HANDLE stateData, InstallerPublisher& signer, std::string& reason)
{
    // These pointers lead into the verification state and are not owned here. They are valid only
    // until the state is closed, and each lookup runs only if the one before it succeeded.
    CRYPT_PROVIDER_DATA* provider = WTHelperProvDataFromStateData(stateData);
    CRYPT_PROVIDER_SGNR* signature = provider ? WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0) : nullptr;
    CRYPT_PROVIDER_CERT* certificate = signature ? WTHelperGetProvCertFromChain(signature, 0) : nullptr;
    if (!certificate || !certificate->pCert) {
        reason = "the signer's certificate cannot be read";
        return false;
    }
    const PCCERT_CONTEXT context = certificate->pCert;
    // The first call returns the length including the terminator, the second fills the buffer.
    const DWORD nameSize = CertGetNameStringW(context, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, nullptr, 0);
    std::vector<wchar_t> name(nameSize > 0 ? nameSize : 1, L'\0');
    CertGetNameStringW(context, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name.data(), DWORD(name.size()));
    signer.subject = WinText::toUtf8(name.data());

    BYTE hash[20];
    DWORD hashSize = sizeof hash;
    // On failure signer.subject has already been set, so signer is complete only when the result
    // is true.
    if (!CertGetCertificateContextProperty(context, CERT_SHA1_HASH_PROP_ID, hash, &hashSize)) {
        reason = "the signer's thumbprint cannot be read: " + WinText::lastErrorText();
        return false;
    }
    signer.thumbprint.clear();
    for (DWORD i = 0; i < hashSize; ++i) {
        // Two digits and the NUL. Zero padding turns 0x0A into "0A", so 20 hash bytes give 40
        // digits.
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", unsigned(hash[i]));
        signer.thumbprint += digits;
    }
    return true;
}

} // namespace

// Authenticode, as Explorer checks a downloaded program before it runs it: the whole file's
// digest against its signature and the signer's chain up to a trusted root. No dialog is
// shown; revocation is not looked up on the network.
bool SystemInstallerCheck::verifySignature(const std::string& path, InstallerPublisher& signer, std::string& reason)
{
    const std::wstring widePath = WinText::toWide(path);
    // A missing path or a folder is turned away here with a reason of its own, before the trust
    // check.
    const DWORD attributes = GetFileAttributesW(widePath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        reason = "cannot read " + path + ": " + WinText::lastErrorText();
        return false;
    }

    WINTRUST_FILE_INFO file = {};
    file.cbStruct = sizeof file;
    // Only the pointer is stored, so widePath must stay unchanged until the state is closed.
    file.pcwszFilePath = widePath.c_str();

    WINTRUST_DATA data = {};
    data.cbStruct = sizeof data;
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &file;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    // Only locally cached URL content may be used, so building the chain does not download
    // certificates either.
    data.dwProvFlags = WTD_CACHE_ONLY_URL_RETRIEVAL;

    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    // INVALID_HANDLE_VALUE as the window means that no interactive user is present.
    const LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    // The signer is read from the state the verification kept, before it is released.
    const bool verified = status == ERROR_SUCCESS && signerOf(data.hWVTStateData, signer, reason);
    // The state has to be closed after a failed verification as well, or its memory leaks.
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);

    // If the trust check passed but signerOf() failed, reason already holds signerOf()'s text and
    // must be kept.
    if (status != ERROR_SUCCESS)
        reason = trustFailure(status);
    return verified;
}

} // namespace platform
