/*
 * Sets up a settings store over temporary copies of its files; an early return in the constructor
 * leaves the store pointer null, which readiness and loading both test.
 */
#include "tests/penroad/ConfigFileStore.h"

#include "settings/CXmlConfig.h"

#include <QFile>
#include <QFileInfo>

ConfigFileStore::ConfigFileStore(const QString& configFile, const QString& templateFile, const QString& appsDir)
{
    if (!m_Folder.isValid()) {
        m_Error = QStringLiteral("no temporary folder");
        return;
    }
    const QString templ = templateFile.isEmpty()
        ? QFileInfo(configFile).absolutePath() + QStringLiteral("/Template.xml")
        : templateFile;
    const QString config = m_Folder.filePath(QStringLiteral("config.xml"));
    const QString copiedTemplate = m_Folder.filePath(QStringLiteral("Template.xml"));
    if (!QFile::copy(configFile, config) || !QFile::copy(templ, copiedTemplate)) {
        m_Error = QStringLiteral("cannot copy %1 and %2").arg(configFile, templ);
        return;
    }
    // QFile::copy carries the source's permissions over, so a read-only original would otherwise
    // give a read-only copy.
    QFile::setPermissions(config, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m_pConfig = std::make_unique<CXmlConfig>(config, copiedTemplate, appsDir);
    m_pConfig->LoadAppList();
    m_pConfig->LoadAppListNotes();
}

// Defined here because unique_ptr needs the complete CXmlConfig to delete it, and the header only
// forward-declares that type.
ConfigFileStore::~ConfigFileStore() = default;

bool ConfigFileStore::isReady(QString* error) const
{
    // On success this overwrites the caller's string too, with an empty one.
    if (error)
        *error = m_Error;
    return m_pConfig != nullptr;
}

int ConfigFileStore::LoadDeviceConfig(DEVICEXMLDATA* root, const SUBDEVICE& device)
{
    if (!m_pConfig || !root)
        return 0;
    return m_pConfig->LoadDeviceConfig(root, device);
}
