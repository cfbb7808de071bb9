/*
 * Decides which folders hold the settings and the registry for this run. Prepare deals with the
 * former folders, then tests whichever user folder is in force after that, and turns to a
 * temporary one if the test names a problem. Redirections go through SetUserFolder and
 * SetRegistryFolder, whose flags tell the destructor what to undo. Messages gather in m_Lines
 * until LogOutcome. The object must live as long as the folders are in use, because it owns the
 * temporary one.
 */
#include "app/startup/UserFolderSetup.h"

#include "platform/Registry.h"
#include "platform/UserProfile.h"
#include "settings/CGlobalData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

namespace {

// Qt replaces the XXXXXX with characters that make the name unique, so two processes do not meet
// in one folder.
const QString kTemporaryTemplate = QStringLiteral("/Stylora-settings-XXXXXX");
const QString kProbeTemplate = QStringLiteral("/.stylora-write-test-XXXXXX");
const QString kRegistryFolderName = QStringLiteral("/registry");
constexpr const char* kRegistryEnvironment = "STYLORA_REGISTRY_DIR";

// Paths pass between QString and the std::string of the platform classes in the encoding QFile
// uses for file names; ToPath is the other direction.
QString FromPath(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string ToPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

UserFolderSetup::UserFolderSetup() = default;

// What Prepare pointed elsewhere returns to its default (the temporary folder goes).
UserFolderSetup::~UserFolderSetup()
{
    // This body runs before the members are destroyed, so neither setting still points into the
    // temporary folder when m_pTemporary deletes it.
    if (m_bUserFolderSet)
        CGlobalData::SetUserFolder(QString());
    if (m_bRegistrySet)
        platform::Registry::setStorageDirectory({});
}

QString UserFolderSetup::TemporaryFolder() const
{
    return m_pTemporary ? m_pTemporary->path() : QString();
}

void UserFolderSetup::Prepare(const QString& homeFolder)
{
    // Has to come before anything makes the current folder: a target that already exists leaves
    // the former folder unused (TargetExists).
    MoveFormerFolders(homeFolder);
    platform::UserProfile::ensureParentFolder(ToPath(homeFolder));
    // Asked only now, since a failed move may have redirected the user folder to its former place.
    const QString folder = CGlobalData::UserFolder();
    m_UnusableReason = FolderProblem(folder);
    if (m_UnusableReason.isEmpty())
        return;
    // Set before the call below, whose messages quote it. It also turns SettingsKept false, even
    // if no temporary folder can be made.
    m_UnusableFolder = folder;
    UseTemporaryFolder();
}

QString UserFolderSetup::FolderProblem(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.isDir()) {
        // exists() follows links and is false for one whose target is gone; isSymLink catches that
        // case. A link to a folder has already passed isDir.
        if (info.exists() || info.isSymLink())
            return QStringLiteral("it is not a folder");
        if (!QDir().mkdir(folder))
            return QStringLiteral("it cannot be made");
    }
    // Opening creates a real file, which tests writing itself rather than permission flags. The
    // probe's destructor removes the file on return.
    QTemporaryFile probe(folder + kProbeTemplate);
    if (!probe.open())
        return QStringLiteral("it cannot be written: ") + probe.errorString();
    return QString();
}

void UserFolderSetup::MoveFormerFolders(const QString& homeFolder)
{
    using Outcome = platform::UserProfile::Move::Outcome;
    const std::string home = ToPath(homeFolder);
    const std::string userFolder = platform::UserProfile::userFolder(home);
    const std::string registryFolder = platform::UserProfile::registryFolder(home);
    for (const platform::UserProfile::Move& move : platform::UserProfile::moveFormerFolders(home)) {
        const QString from = FromPath(move.from);
        const QString to = FromPath(move.to);
        switch (move.outcome) {
        case Outcome::Moved:
            m_Lines.append({QtInfoMsg, QStringLiteral("The folder %1 was moved to %2").arg(from, to)});
            // A completed move can still carry an error text; it is logged as a warning and the
            // new place is used all the same.
            if (!move.error.empty())
                m_Lines.append({QtWarningMsg, QStringLiteral("Moving %1: %2").arg(from, FromPath(move.error))});
            break;
        case Outcome::TargetExists:
            m_Lines.append({QtWarningMsg, QStringLiteral("The folder %1 is no longer used: %2 exists and is used "
                                                         "instead")
                                              .arg(from, to)});
            break;
        case Outcome::Failed:
            m_Lines.append({QtWarningMsg, QStringLiteral("The folder %1 could not be moved to %2 (%3): it stays in use "
                                                         "where it is")
                                              .arg(from, to, FromPath(move.error))});
            // move.to is matched against paths formed from the same home, to tell which setting
            // must go back to the former folder. A target that is neither gets the warning alone.
            if (move.to == userFolder)
                SetUserFolder(from);
            else if (move.to == registryFolder)
                SetRegistryFolder(from);
            break;
        }
    }
}

void UserFolderSetup::UseTemporaryFolder()
{
    auto temporary = std::make_unique<QTemporaryDir>(QDir::tempPath() + kTemporaryTemplate);
    // Nothing has been redirected yet, so on this return the folders stay as they were and
    // TemporaryFolder() is empty.
    if (!temporary->isValid()) {
        m_Lines.append({QtWarningMsg, QStringLiteral("The user folder %1 cannot be used (%2), nor a temporary folder "
                                                     "(%3): settings cannot be kept")
                                          .arg(m_UnusableFolder, m_UnusableReason, temporary->errorString())});
        return;
    }
    m_Lines.append({QtWarningMsg, QStringLiteral("The user folder %1 cannot be used (%2): settings cannot be kept; "
                                                 "the program runs with the shipped settings in %3")
                                      .arg(m_UnusableFolder, m_UnusableReason, temporary->path())});
    SetUserFolder(temporary->path());
    // Lies inside the temporary folder, so removing that one takes the registry's files along.
    SetRegistryFolder(temporary->path() + kRegistryFolderName);
    // Comes last because temporary is null after the move and the lines above still need its path.
    m_pTemporary = std::move(temporary);
}

void UserFolderSetup::SetUserFolder(const QString& folder)
{
    CGlobalData::SetUserFolder(folder);
    m_bUserFolderSet = true;
}

void UserFolderSetup::SetRegistryFolder(const QString& folder)
{
    // The registry's folder follows the user folder unless the environment names its own.
    if (!qEnvironmentVariableIsEmpty(kRegistryEnvironment))
        return;
    platform::Registry::setStorageDirectory(ToPath(folder));
    // Stays false when the environment names the folder, so the destructor then leaves the
    // registry's storage alone. A variable that is set but empty counts as unset.
    m_bRegistrySet = true;
}

void UserFolderSetup::LogOutcome() const
{
    // The lines are kept, so a second call would log them again. noquote keeps QDebug from putting
    // the text in quotes and escaping backslashes in paths.
    for (const Line& line : m_Lines) {
        if (line.type == QtInfoMsg)
            qInfo().noquote() << line.text;
        else
            qWarning().noquote() << line.text;
    }
}
