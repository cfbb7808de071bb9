#pragma once

// The built program (Stylora) started by a test, with a home folder of the test's.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>

class ProgramProcess {
public:
    static constexpr int PatienceMs = 30000;

    // Starts the program; null when it could not be started.
    static std::unique_ptr<QProcess> start(const QString& home, const QStringList& arguments);
    // Starts the program with that environment, through wrapper (a command that runs the
    // program and its arguments, as setpriv does) when given, with the output channels kept
    // for the test to read; null when it could not be started.
    static std::unique_ptr<QProcess> startWith(const QProcessEnvironment& environment, const QStringList& arguments,
                                               const QStringList& wrapper = {});

    // Runs a start to its end: its exit code, or -1 when it crashed or did not end within
    // PatienceMs.
    static int run(const QString& home, const QStringList& arguments);

    // Waits until the running instance of that home folder accepts connections.
    static bool waitUntilListening(const QString& home);

    // Ends a started program at once (as a crash would) and waits for it.
    static void kill(QProcess& process);
};
