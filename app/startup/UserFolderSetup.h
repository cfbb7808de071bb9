#pragma once

// The user folder made ready before the program's first log line, while nothing has read or
// written it yet (ProgramStart::PrepareProcess):
//   1. folders at their former places (platform::UserProfile::moveFormerFolders) are moved
//      once to the current ones; one that cannot be moved stays in use where it is;
//   2. the user folder is made (its parent with all missing folders, the folder itself with
//      one level) and a file is written into it and removed again;
//   3. when that fails (an unwritable folder, a home folder that is a file) the settings
//      cannot be kept: the user folder, and the registry unless STYLORA_REGISTRY_DIR names its
//      folder, become a temporary folder that this object removes when it goes. The start-up
//      then fills it from the shipped files like a first start, so the program runs with the
//      shipped settings, and the user is told once (ProgramStart::ShowUserFolderNotice).
// Nothing is logged by Prepare: LogOutcome logs its lines once the log handler is installed.

#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>

class QTemporaryDir;

class UserFolderSetup {
public:
    UserFolderSetup();
    ~UserFolderSetup();
    UserFolderSetup(const UserFolderSetup&) = delete;
    UserFolderSetup& operator=(const UserFolderSetup&) = delete;

    // Runs the steps above for the home folder; once per object.
    void Prepare(const QString& homeFolder);
    // Logs what Prepare did: each move (info), a folder left at its former place and an
    // unusable user folder (warning).
    void LogOutcome() const;

    // False when the user folder could not be written and a temporary one is used.
    bool SettingsKept() const { return m_UnusableFolder.isEmpty(); }
    // The folder that could not be written, and why; empty when the settings are kept.
    QString UnusableFolder() const { return m_UnusableFolder; }
    QString UnusableReason() const { return m_UnusableReason; }
    // The temporary user folder in use; empty when the settings are kept (or when not even a
    // temporary folder could be made).
    QString TemporaryFolder() const;

    // Why folder cannot serve as the user folder, after making it when it is missing (one
    // level; its parent must exist); empty when a file can be written into it.
    static QString FolderProblem(const QString& folder);

private:
    void MoveFormerFolders(const QString& homeFolder);
    void UseTemporaryFolder();
    void SetUserFolder(const QString& folder);
    void SetRegistryFolder(const QString& folder);

    struct Line {
        QtMsgType type;
        QString text;
    };
    QList<Line> m_Lines;
    QString m_UnusableFolder;
    QString m_UnusableReason;
    std::unique_ptr<QTemporaryDir> m_pTemporary;
    bool m_bUserFolderSet = false;
    bool m_bRegistrySet = false;
};
