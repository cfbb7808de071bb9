#pragma once

// A temporary home folder for one test process: HOME, STYLORA_REGISTRY_DIR, TMPDIR and
// XDG_RUNTIME_DIR point into it while the object lives (and XDG_CONFIG_HOME is unset, so the
// user folder lies in the home's ".config"), so that nothing a test runs writes the user's
// files, and the lock file and socket that a killed program leaves go with the folder. The
// user-interface language is English (STYLORA_UI_LANGUAGE 1033, unless it is set), whatever
// the machine's locale. Programs the test starts get the same folders, language and the
// offscreen platform. The desktop's own notifications (the foreground window, devices plugged
// in) are not watched while it lives.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

class AppTestEnvironment {
public:
    AppTestEnvironment();
    ~AppTestEnvironment();
    AppTestEnvironment(const AppTestEnvironment&) = delete;
    AppTestEnvironment& operator=(const AppTestEnvironment&) = delete;

    bool isValid() const;
    QString home() const;
    // The user folder of the home: home + "/.config/Stylora" on Linux
    QString userFolder() const;
    QString registryFolder() const;

    // The environment of a program started with the given home folder.
    static QProcessEnvironment programEnvironment(const QString& home);
    // home + "/tmp", made if missing: the temporary folder of the programs started with home.
    static QString TempFolder(const QString& home);
    // TempFolder(home) + "/run": the runtime folder of the programs started with home (where
    // the lock file and socket of a running instance lie), made by the first that needs it.
    static QString RuntimeFolder(const QString& home);

    // Makes folder the program's folder, holding the built program's shipped settings (its
    // config/ and apps/ copied), and makes the folder the user folder is made in, as the
    // program's start-up does. False when a step fails.
    bool installProgram(const QString& builtProgram, const QString& folder) const;

private:
    QTemporaryDir m_Dir;
    QByteArray m_OldHome;
    QByteArray m_OldRegistry;
    bool m_HadHome = false;
    QByteArray m_OldTemp;
    bool m_HadRegistry = false;
    bool m_HadTemp = false;
    QByteArray m_OldRuntime;
    bool m_HadRuntime = false;
    QByteArray m_OldConfigHome;
    bool m_HadConfigHome = false;
    bool m_PinnedLanguage = false;
};
