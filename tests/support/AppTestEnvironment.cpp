/*
 * Gives a test its own home, registry, temporary and runtime folders by pointing environment
 * variables into one temporary directory, and puts the old values back at the end. The constructor
 * saves and replaces, the destructor restores, so the object has to outlive all code that relies
 * on these folders. For a program started as a separate process, programEnvironment builds a
 * matching environment without touching that of the test. installProgram copies the data folders
 * that the program reads.
 */
#include "tests/support/AppTestEnvironment.h"

#include "platform/Registry.h"
#include "platform/SystemNotifications.h"
#include "platform/UserProfile.h"
#include "settings/StartupConfig.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

// English (United States).
const char kEnglishLanguageId[] = "1033";

// Copies every file below from into to, keeping the folders; false when one fails.
bool CopyFolder(const QString& from, const QString& to)
{
    // Hidden files and empty folders are not visited. A folder without files gives true, as there
    // is nothing that can fail.
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + '/' + QDir(from).relativeFilePath(path);
        // QFile::copy does not overwrite, so a file already at the target makes the whole copy
        // fail.
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(path, target))
            return false;
    }
    return true;
}

} // namespace

AppTestEnvironment::AppTestEnvironment()
{
    // The flag is kept beside the value because qgetenv returns an empty array both for an unset
    // variable and for an empty one.
    m_HadHome = qEnvironmentVariableIsSet("HOME");
    m_OldHome = qgetenv("HOME");
    m_HadRegistry = qEnvironmentVariableIsSet("STYLORA_REGISTRY_DIR");
    m_OldRegistry = qgetenv("STYLORA_REGISTRY_DIR");
    m_HadTemp = qEnvironmentVariableIsSet("TMPDIR");
    m_OldTemp = qgetenv("TMPDIR");
    m_HadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    m_OldRuntime = qgetenv("XDG_RUNTIME_DIR");
    m_HadConfigHome = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    m_OldConfigHome = qgetenv("XDG_CONFIG_HOME");
    // Removed, not redirected: a value from outside would lead away from the test's home.
    qunsetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home()));
    qputenv("STYLORA_REGISTRY_DIR", QFile::encodeName(registryFolder()));
    qputenv("TMPDIR", QFile::encodeName(TempFolder(home())));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(RuntimeFolder(home())));
    // The texts are English whatever the locale of the machine the tests run on; a test of
    // another language or of the locale sets or removes the variable itself.
    m_PinnedLanguage = !qEnvironmentVariableIsSet("STYLORA_UI_LANGUAGE");
    if (m_PinnedLanguage)
        qputenv("STYLORA_UI_LANGUAGE", kEnglishLanguageId);
    platform::Registry::setStorageDirectory({});
    // The desktop the tests run on (its foreground window, devices plugged in) steers none.
    platform::SystemNotifications::setWatchingForTesting(false);
}

// The members are destroyed after this body, so the variables no longer name the temporary
// directory when it goes.
AppTestEnvironment::~AppTestEnvironment()
{
    platform::SystemNotifications::setWatchingForTesting(true);
    if (m_HadHome)
        qputenv("HOME", m_OldHome);
    else
        qunsetenv("HOME");
    if (m_HadRegistry)
        qputenv("STYLORA_REGISTRY_DIR", m_OldRegistry);
    else
        qunsetenv("STYLORA_REGISTRY_DIR");
    if (m_HadTemp)
        qputenv("TMPDIR", m_OldTemp);
    else
        qunsetenv("TMPDIR");
    if (m_HadRuntime)
        qputenv("XDG_RUNTIME_DIR", m_OldRuntime);
    else
        qunsetenv("XDG_RUNTIME_DIR");
    // Needs no else branch, as the constructor has already removed the variable.
    if (m_HadConfigHome)
        qputenv("XDG_CONFIG_HOME", m_OldConfigHome);
    // Only a value that the constructor put in is taken out; a language chosen from outside stays.
    if (m_PinnedLanguage)
        qunsetenv("STYLORA_UI_LANGUAGE");
    platform::Registry::setStorageDirectory({});
}

bool AppTestEnvironment::isValid() const
{
    return m_Dir.isValid();
}

QString AppTestEnvironment::home() const
{
    return m_Dir.path();
}

// Converts the path to the file system's encoding for the platform call and back again.
QString AppTestEnvironment::userFolder() const
{
    return QFile::decodeName(
        QByteArray::fromStdString(platform::UserProfile::userFolder(QFile::encodeName(home()).toStdString())));
}

QString AppTestEnvironment::registryFolder() const
{
    return home() + QStringLiteral("/registry");
}

QProcessEnvironment AppTestEnvironment::programEnvironment(const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("STYLORA_REGISTRY_DIR"), home + QStringLiteral("/registry"));
    // Lets the program run on a machine without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TMPDIR"), TempFolder(home));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), RuntimeFolder(home));
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    // A language that is already set wins, including one that the test chose itself.
    if (!environment.contains(QStringLiteral("STYLORA_UI_LANGUAGE")))
        environment.insert(QStringLiteral("STYLORA_UI_LANGUAGE"), QString::fromLatin1(kEnglishLanguageId));
    return environment;
}

QString AppTestEnvironment::TempFolder(const QString& home)
{
    const QString folder = home + QStringLiteral("/tmp");
    // Makes the folder on each call, which does no harm when it exists; programs expect TMPDIR to
    // be there.
    QDir().mkpath(folder);
    return folder;
}

QString AppTestEnvironment::RuntimeFolder(const QString& home)
{
    // Not made here: the program that first needs it makes it, its own and closed to others.
    return TempFolder(home) + QStringLiteral("/run");
}

// Stops at the first folder that fails and leaves what was copied so far. The program folder is
// switched only after both copies succeeded.
bool AppTestEnvironment::installProgram(const QString& builtProgram, const QString& folder) const
{
    for (const char* part : { "config", "apps" }) {
        if (!CopyFolder(builtProgram + '/' + part, folder + '/' + part))
            return false;
    }
    StartupConfig::SetProgramFolder(folder);
    return platform::UserProfile::ensureParentFolder(QFile::encodeName(home()).toStdString());
}
