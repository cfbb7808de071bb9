#pragma once

// Where the vendor's update service answers, and the two queries the program sends it.
//
// There are four base addresses: the production and the test service, each for Simplified
// Chinese and for every other language. They are the program's settings, kept here as named
// values (placeholders under a reserved example domain); every one is an https address ending
// in "api/". Tests point them at a server of their own, https only.
//
// The vendor's installers are signed by one publisher, whose certificate subject and
// thumbprint are settings of the same kind (placeholders: no certificate has an all-zero
// thumbprint, so nothing is accepted until the vendor's are set). A downloaded installer is
// opened only when it is signed by that publisher (platform::InstallerCheck).

#include <QString>
#include <QUrl>

class UpdateService {
public:
    struct Addresses {
        QString production;
        QString test;
        QString productionChinese;
        QString testChinese;
    };

    struct Publisher {
        QString subject;
        QString thumbprint;
    };
    static const QString kPublisherSubject;
    static const QString kPublisherThumbprint;
    static Publisher InstallerPublisher();
    // Replaces the publisher; ResetPublisherForTesting puts the named values back.
    static void SetPublisherForTesting(const Publisher& publisher);
    static void ResetPublisherForTesting();

    static const QString kProductionAddress;
    static const QString kTestAddress;
    static const QString kProductionChineseAddress;
    static const QString kTestChineseAddress;

    // The base address for the language name and the registry value "Mode": "Test" (exact)
    // the test service, anything else the production service; "ChineseSimplified" the
    // Chinese pair.
    static QString BaseAddress(const QString& languageName, const QString& mode);

    // base + "getLatestDriver?system_sign=Windows&language=" + the language name.
    static QUrl DriverQuery(const QString& base, const QString& languageName);
    // base + "getLatestFirmware?project_sign=" + the device's project sign. The sign comes
    // from the device: it is percent-encoded, so it cannot add or change query items.
    static QUrl FirmwareQuery(const QString& base, const QString& projectSign);

    // An absolute https address with a host: the only kind the program fetches.
    static bool IsSecureUrl(const QUrl& url);

    // Replaces the four addresses. Refused (false, nothing changed) unless every one is an
    // https address ending in "api/". ResetAddressesForTesting puts the named values back.
    static bool SetAddressesForTesting(const Addresses& addresses);
    static void ResetAddressesForTesting();

private:
    static Addresses& Current();
    static Publisher& CurrentPublisher();
};
