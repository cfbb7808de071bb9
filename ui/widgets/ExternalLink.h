#pragma once

// Opening the addresses of help links in the user's browser.
//
// Link addresses come from the language file and from callers' texts, which the user or a
// third party can change. Only web addresses are opened: the text must parse as a URL in
// strict mode, with the scheme http or https and a host. Anything else (a local file, a
// program name, another scheme) is logged and ignored, so a link can never start a program.

#include <QString>

class QLabel;
class QUrl;

class ExternalLink {
public:
    // Opens address with the desktop's URL handler when it is an http or https address;
    // otherwise logs one line and opens nothing. Returns whether it was handed on.
    static bool Open(const QString& address);
    // Whether address parses strictly as an http or https URL with a host.
    static bool IsWebAddress(const QString& address, QUrl* url = nullptr);
    // Makes the rich-text label's links clickable and opens them through Open (never through
    // the label's own tolerant link opening). Call it once per label.
    static void ConnectLabel(QLabel* label);
};
