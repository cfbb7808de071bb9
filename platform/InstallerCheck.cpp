/*
 * Accepts a downloaded file only when its name, the expected publisher, the signature and the
 * signer pass in that order; the first refusal ends the check with its reason. The signature step
 * is the system's verifier or a replacement kept in mutex-guarded state shared by the process.
 */
#include "platform/InstallerCheck.h"

#include "platform/SystemInstallerCheck.h"

#include <mutex>

namespace platform {
namespace {

struct InstallerCheckState {
    std::mutex mutex;
    InstallerCheck::Check replacement;
};

InstallerCheckState& installerCheckState()
{
    static InstallerCheckState s;
    return s;
}

constexpr std::size_t kThumbprintDigits = 40; // SHA-1

// The thumbprint's hexadecimal digits in lower case; spaces and colons dropped. Anything else
// makes it no thumbprint (empty).
std::string normalThumbprint(const std::string& text)
{
    // "AB:cd 01" becomes "abcd01", while "AB-CD" gives an empty string. The length is left to the
    // caller to check.
    std::string digits;
    for (char c : text) {
        if (c == ' ' || c == ':')
            continue;
        if (c >= 'A' && c <= 'F')
            c = char(c - 'A' + 'a');
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return {};
        digits += c;
    }
    return digits;
}

} // namespace

bool InstallerCheck::isInstallerName(const std::string& fileName)
{
    // Something must stand before the extension, so a file named just ".exe" is refused.
    if (fileName.size() <= 4)
        return false;
    std::string extension = fileName.substr(fileName.size() - 4);
    for (char& c : extension)
        c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    return extension == ".exe" || extension == ".msi";
}

bool InstallerCheck::isTrusted(const std::string& path, const std::string& fileName,
                               const InstallerPublisher& publisher, std::string& reason)
{
    reason.clear();
    if (path.empty()) {
        reason = "no file to check";
        return false;
    }
    // The kind first: a script or a document would run with whatever handler the system has
    // for it, signed or not.
    if (!isInstallerName(fileName)) {
        reason = "\"" + fileName + "\" is no .exe or .msi installer";
        return false;
    }
    const std::string expectedThumbprint = normalThumbprint(publisher.thumbprint);
    // Demanding 40 digits here also protects the later comparison: a malformed thumbprint
    // normalises to empty, and two empty ones would match.
    if (publisher.subject.empty() || expectedThumbprint.size() != kThumbprintDigits) {
        reason = "no publisher to accept";
        return false;
    }
    Check replacement;
    {
        InstallerCheckState& s = installerCheckState();
        std::lock_guard lock(s.mutex);
        // Copied so that the check runs without the lock; it may take long or call setForTesting()
        // itself.
        replacement = s.replacement;
    }
    InstallerPublisher signer;
    const bool signedValidly = replacement ? replacement(path, signer, reason)
                                           : SystemInstallerCheck::verifySignature(path, signer, reason);
    if (!signedValidly) {
        if (reason.empty())
            reason = "refused";
        return false;
    }
    // The subject must match exactly, case included; only the thumbprint is compared in its normal
    // form.
    if (signer.subject != publisher.subject || normalThumbprint(signer.thumbprint) != expectedThumbprint) {
        reason = "signed by \"" + signer.subject + "\" (" + signer.thumbprint + "), not by the vendor \""
            + publisher.subject + "\" (" + publisher.thumbprint + ")";
        return false;
    }
    // A signature check may have left text in reason although it returned true.
    reason.clear();
    return true;
}

void InstallerCheck::setForTesting(Check check)
{
    InstallerCheckState& s = installerCheckState();
    std::lock_guard lock(s.mutex);
    s.replacement = std::move(check);
}

} // namespace platform
