#pragma once

// Helpers shared by the settings tests.

#include "settings/CGlobalData.h"
#include "settings/CXmlConfig.h"
#include "tests/support/TestLocations.h"

#include <QByteArray>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QString>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <memory>
#include <optional>
#include <sys/resource.h>

namespace SettingsTest {

inline QString Fixture(const QString& name)
{
    return QString::fromStdString(stylora::test::SourcePath("tests/fixtures/settings/")) + name;
}

inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

// Copies a fixture into dir under the name target; returns the copy's path.
inline QString CopyFixture(const QString& fixture, const QString& dir,
                           const QString& target = QStringLiteral("config.xml"))
{
    const QString path = dir + QLatin1Char('/') + target;
    QFile::remove(path);
    if (!QFile::copy(Fixture(fixture), path))
        return QString();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

inline QDomDocument ParseFile(const QString& path)
{
    QDomDocument document;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        document.setContent(&file);
    return document;
}

// The text of every child element of element, in order.
inline QStringList ChildTexts(const QDomElement& element)
{
    QStringList texts;
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        texts << child.text();
    }
    return texts;
}

// A store on the given files that reads no application profiles.
inline CXmlConfig MakeStore(const QString& configFile, const QString& templateFile = QString())
{
    return CXmlConfig(configFile, templateFile, QString());
}

// The three parts of the profile name in folder as the device loader's readers read them,
// each part's path set to the folder as a profile lookup sets it; nothing when a part cannot
// be read.
inline std::optional<APPPROFILE> ReadProfileParts(CXmlConfig& store, const QString& name,
                                                  const QString& folder)
{
    APPPROFILE parts{ std::make_shared<TABLETAPPCONFIG>(), std::make_shared<TABLETAPPCONFIG>(),
                      std::make_shared<REMOTEAPPCONFIG>() };
    if (!store.LoadTabletAppProfile(name, folder, parts.tablet.get(), false)
        || !store.LoadTabletAppProfile(name, folder, parts.display.get(), true)
        || !store.LoadRemoteAppProfile(name, folder, parts.remote.get()))
        return std::nullopt;
    SetRecordText(parts.tablet->path, folder);
    SetRecordText(parts.display->path, folder);
    SetRecordText(parts.remote->path, folder);
    return parts;
}

// Whether two profiles' parts hold the same bytes (every part present).
inline bool SameProfileBytes(const APPPROFILE& a, const APPPROFILE& b)
{
    const auto same = [](const auto& x, const auto& y) {
        return x && y && std::memcmp(static_cast<const void*>(x.get()), static_cast<const void*>(y.get()), sizeof(*x)) == 0;
    };
    return same(a.tablet, b.tablet) && same(a.display, b.display) && same(a.remote, b.remote);
}

// Lowers the largest file this process may write to limit bytes while it lives: a write
// beyond it fails (EFBIG) part-way, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        m_OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_Old);
        rlimit lowered = m_Old;
        lowered.rlim_cur = limit;
        m_Set = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_Old);
        std::signal(SIGXFSZ, m_OldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool isSet() const { return m_Set; }

private:
    rlimit m_Old{};
    bool m_Set = false;
    void (*m_OldHandler)(int) = nullptr;
};

} // namespace SettingsTest
