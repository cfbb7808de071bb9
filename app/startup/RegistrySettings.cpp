/*
 * Resolves the settings path once, at construction, into m_Hive and m_KeyPath, and every settings
 * key anew at each call. value, setValue, contains and remove share one pattern: they give up on
 * an invalid object or an empty key, let split form the key path and value name, and then call
 * platform::Registry. No value is cached here. m_Status starts as NoError and only ever changes to
 * AccessError, so a later successful write does not clear an earlier failure.
 */
#include "app/startup/RegistrySettings.h"

#include <QCoreApplication>
#include <QMetaType>

#include <cstdint>

using platform::RegHive;
using platform::Registry;
using platform::RegStatus;

namespace {

struct HiveName {
    const char* name;
    RegHive hive;
};

constexpr HiveName kHives[] = {
    {"HKEY_CURRENT_USER", RegHive::CurrentUser},
    {"HKEY_LOCAL_MACHINE", RegHive::LocalMachine},
};

// Leading separators stay, trailing ones go: "Group/Value/" becomes "Group\Value", and "/" becomes
// empty.
QString toBackslashes(QString path)
{
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    return path;
}

} // namespace

RegistrySettings::RegistrySettings(const QString& nativePath)
{
    const QString path = toBackslashes(nativePath);
    // For "HKEY_CURRENT_USER\Software\X" the separator is at 17, which leaves "Software\X" as the
    // key path. A bare hive name has no key path and stays invalid, so no call works on the root
    // of a hive.
    const qsizetype separator = path.indexOf(QLatin1Char('\\'));
    const QString root = separator < 0 ? path : path.left(separator);
    for (const HiveName& hive : kHives) {
        if (root.compare(QLatin1String(hive.name), Qt::CaseInsensitive) == 0) {
            m_Hive = hive.hive;
            m_KeyPath = separator < 0 ? QString() : path.mid(separator + 1);
            m_bValid = !m_KeyPath.isEmpty();
        }
    }
    if (!m_bValid)
        m_Status = QSettings::AccessError;
}

// The names are read here and not again, so both must be set on the application before this object
// is made.
RegistrySettings::RegistrySettings()
    : RegistrySettings(QStringLiteral("HKEY_CURRENT_USER\\Software\\%1\\%2")
                           .arg(QCoreApplication::organizationName(), QCoreApplication::applicationName()))
{
}

void RegistrySettings::split(const QString& key, std::string& keyPath, std::string& valueName) const
{
    const QString path = toBackslashes(key);
    const qsizetype last = path.lastIndexOf(QLatin1Char('\\'));
    QString fullKey = m_KeyPath;
    // "Group/Sub/Value" has its last separator at 9: "\Group\Sub" is appended and "Value" is the
    // name. Without a separator last is -1 and mid(0) takes the whole key; at 0 ("/Value") the
    // value lies directly in m_KeyPath, with no empty subkey between.
    if (last > 0)
        fullKey += QLatin1Char('\\') + path.left(last);
    keyPath = fullKey.toStdString();
    valueName = path.mid(last + 1).toStdString();
}

QVariant RegistrySettings::value(const QString& key, const QVariant& defaultValue) const
{
    if (!m_bValid || key.isEmpty())
        return defaultValue;
    std::string keyPath, valueName;
    split(key, keyPath, valueName);
    std::string text;
    const RegStatus status = Registry::readString(m_Hive, keyPath, valueName, text);
    if (status == RegStatus::Ok)
        return QString::fromStdString(text);
    // The value exists but is not text, so it is tried as a DWORD. The cast makes numbers above
    // 2147483647 negative: 4294967295 comes back as -1.
    if (status == RegStatus::WrongType) {
        std::uint32_t number = 0;
        if (Registry::readDword(m_Hive, keyPath, valueName, number) == RegStatus::Ok)
            return static_cast<int>(number);
    }
    return defaultValue;
}

void RegistrySettings::setValue(const QString& key, const QVariant& value)
{
    if (!m_bValid || key.isEmpty())
        return;
    std::string keyPath, valueName;
    split(key, keyPath, valueName);
    RegStatus status = RegStatus::Failed;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
        status = Registry::writeDword(m_Hive, keyPath, valueName, value.toUInt());
        break;
    case QMetaType::Bool:
        status = Registry::writeString(m_Hive, keyPath, valueName, value.toBool() ? "true" : "false");
        break;
    // A 64-bit integer also lands here and is stored as decimal text, so it reads back as a
    // QString.
    default:
        status = Registry::writeString(m_Hive, keyPath, valueName, value.toString().toStdString());
        break;
    }
    if (status != RegStatus::Ok)
        m_Status = QSettings::AccessError;
}

bool RegistrySettings::contains(const QString& key) const
{
    if (!m_bValid || key.isEmpty())
        return false;
    std::string keyPath, valueName;
    split(key, keyPath, valueName);
    std::string text;
    const RegStatus status = Registry::readString(m_Hive, keyPath, valueName, text);
    // WrongType still means present: a DWORD is no text, yet the value is there.
    return status == RegStatus::Ok || status == RegStatus::WrongType;
}

void RegistrySettings::remove(const QString& key)
{
    if (!m_bValid || key.isEmpty())
        return;
    std::string keyPath, valueName;
    split(key, keyPath, valueName);
    // The value goes first: where a value and a subkey share the name, one call removes the value
    // and leaves the subkey.
    if (Registry::deleteValue(m_Hive, keyPath, valueName) == RegStatus::Ok)
        return;
    Registry::deleteKey(m_Hive, keyPath + "\\" + valueName);
}

QSettings::Status RegistrySettings::status() const
{
    return m_Status;
}

QString RegistrySettings::keyPath() const
{
    return m_KeyPath;
}
