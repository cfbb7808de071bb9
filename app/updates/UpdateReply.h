#pragma once

// The update service's JSON replies, read and checked before anything acts on them.
//
// Both replies are objects with "code" (200 when the reply counts) and "data". The driver
// reply's data holds "latest-version" (a dotted version such as "1.3.5" or "1.3.4-2") and
// "download-url"; the firmware reply's "latest_version" (a whole number). A reply that is not
// such an object, has another code, lacks a field or carries a malformed value is refused
// with a reason for the log, and the caller changes nothing.

#include <QByteArray>
#include <QString>

class UpdateReply {
public:
    struct Driver {
        QString latestVersion;
        QString downloadUrl;
    };

    static bool ParseDriver(const QByteArray& body, Driver& reply, QString& reason);
    static bool ParseFirmware(const QByteArray& body, qint64& latestVersion, QString& reason);

    // Dotted numbers ("2.0", "1.3.10", "1.3.4.1"); the third part may hold pieces joined by
    // "-" ("1.3.4-2"). Every number has at most nine digits.
    static bool IsVersionText(const QString& text);

    // The firmware number of a device's firmware text: the whole number between its first
    // "(" and its first ")" ("PenTablet (12)" gives 12); 0 when there is no such pair or
    // what lies between is not a number.
    static qint64 FirmwareNumber(const QString& firmwareText);
};
