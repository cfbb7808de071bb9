#pragma once

#include <functional>
#include <string>

namespace platform {

// Who signs the vendor's installers: the signing certificate's subject (its common name, the
// "verified publisher" Windows shows) and its SHA-1 thumbprint (40 hexadecimal digits; case,
// spaces and colons do not matter).
struct InstallerPublisher {
    std::string subject;
    std::string thumbprint;
};

// Whether a downloaded installer may be run: nothing the program downloads is opened unless
// this check accepts it.
//
// Accepted is only a file whose name (the name it is going to have, which may differ from
// the path's while it is downloaded) ends in ".exe" or ".msi", that carries a valid signature,
// and whose signer is the expected publisher, subject and thumbprint alike. On Windows the
// signature must pass WinVerifyTrust (WINTRUST_ACTION_GENERIC_VERIFY_V2, no user interface);
// the signer is the leaf certificate of its first signature. An unsigned or tampered file, one
// signed by anybody else, one of another kind (a script, a document) or one that cannot be read
// is refused. The host has no signature check and refuses every file, so that it never runs a
// downloaded program. Tests put a signature check of their own in its place.
class InstallerCheck {
public:
    // Verifies the file's signature; when valid, fills signer with its signer and returns
    // true, else sets reason.
    using Check = std::function<bool(const std::string& path, InstallerPublisher& signer, std::string& reason)>;

    // True when the file at path (UTF-8) may be opened as fileName (a plain file name). When
    // false, reason says why (for the log); when true it is left empty.
    static bool isTrusted(const std::string& path, const std::string& fileName, const InstallerPublisher& publisher,
                          std::string& reason);

    // The kinds of installer that are opened: ".exe" and ".msi", in any case.
    static bool isInstallerName(const std::string& fileName);

    // Replaces the system's signature check; an empty function puts it back.
    static void setForTesting(Check check);
};

} // namespace platform
