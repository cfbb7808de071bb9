/*
 * Picks the update service's base address by language and mode, builds the driver and firmware
 * query URLs on it, and holds the publisher expected of an installer. The query builders take the
 * base as an argument, so a caller gets it from BaseAddress first. The addresses and the publisher
 * each live in a function-local static that starts from the named constants; the testing setters
 * overwrite it and the resets copy the constants back.
 */
#include "app/updates/UpdateService.h"

namespace {

const QString kChineseLanguageName = QStringLiteral("ChineseSimplified");
const QString kTestMode = QStringLiteral("Test");
const QString kDriverQueryPath = QStringLiteral("getLatestDriver?system_sign=Windows&language=");
const QString kFirmwareQueryPath = QStringLiteral("getLatestFirmware?project_sign=");
const QString kAddressEnd = QStringLiteral("api/");

// Queries are made by plain concatenation, so the final slash matters: a base ending in "/api"
// would give "/apigetLatestDriver". StrictMode makes malformed text an invalid URL instead of
// having it repaired.
bool IsServiceAddress(const QString& address)
{
    return address.endsWith(kAddressEnd) && UpdateService::IsSecureUrl(QUrl(address, QUrl::StrictMode));
}

} // namespace

const QString UpdateService::kProductionAddress = QStringLiteral("https://updates.stylora.example/api/");
const QString UpdateService::kTestAddress = QStringLiteral("https://updates-test.stylora.example/api/");
const QString UpdateService::kProductionChineseAddress = QStringLiteral("https://updates.stylora.example/cn/api/");
const QString UpdateService::kTestChineseAddress = QStringLiteral("https://updates-test.stylora.example/cn/api/");

const QString UpdateService::kPublisherSubject = QStringLiteral("Stylora Example Ltd");
const QString UpdateService::kPublisherThumbprint = QStringLiteral("0000000000000000000000000000000000000000");

UpdateService::Publisher& UpdateService::CurrentPublisher()
{
    static Publisher publisher{kPublisherSubject, kPublisherThumbprint};
    return publisher;
}

UpdateService::Publisher UpdateService::InstallerPublisher()
{
    return CurrentPublisher();
}

void UpdateService::SetPublisherForTesting(const Publisher& publisher)
{
    CurrentPublisher() = publisher;
}

void UpdateService::ResetPublisherForTesting()
{
    CurrentPublisher() = Publisher{kPublisherSubject, kPublisherThumbprint};
}

UpdateService::Addresses& UpdateService::Current()
{
    static Addresses addresses{kProductionAddress, kTestAddress, kProductionChineseAddress, kTestChineseAddress};
    return addresses;
}

QString UpdateService::BaseAddress(const QString& languageName, const QString& mode)
{
    const Addresses& a = Current();
    const bool test = mode == kTestMode;
    if (languageName == kChineseLanguageName)
        return test ? a.testChinese : a.productionChinese;
    return test ? a.test : a.production;
}

QUrl UpdateService::DriverQuery(const QString& base, const QString& languageName)
{
    // Percent-encoding yields ASCII bytes, so fromLatin1 loses nothing; a name such as "a&b" is
    // sent as "a%26b" and stays one value.
    return QUrl(base + kDriverQueryPath + QString::fromLatin1(QUrl::toPercentEncoding(languageName)));
}

QUrl UpdateService::FirmwareQuery(const QString& base, const QString& projectSign)
{
    return QUrl(base + kFirmwareQueryPath + QString::fromLatin1(QUrl::toPercentEncoding(projectSign)));
}

bool UpdateService::IsSecureUrl(const QUrl& url)
{
    // QUrl lower-cases the scheme, so "HTTPS" passes too; the host test refuses an address such as
    // "https:/api/", which parses but names no host.
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

bool UpdateService::SetAddressesForTesting(const Addresses& addresses)
{
    // All four are checked before the assignment, so one refused address cannot leave a
    // half-replaced set.
    for (const QString* address :
         {&addresses.production, &addresses.test, &addresses.productionChinese, &addresses.testChinese}) {
        if (!IsServiceAddress(*address))
            return false;
    }
    Current() = addresses;
    return true;
}

void UpdateService::ResetAddressesForTesting()
{
    Current() = Addresses{kProductionAddress, kTestAddress, kProductionChineseAddress, kTestChineseAddress};
}
