#pragma once

// The built program (Stylora) started by a test, with a home folder of the test's.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

class ProgramProcess {
public:
    static constexpr int PatienceMs = 30000;

    // Starts the program; null when it could not be started.
    static std::unique_ptr<QProcess> start(const QString& home, const QStringList& arguments);

    // Runs a start to its end: its exit code, or -1 when it crashed or did not end within
    // PatienceMs.
    static int run(const QString& home, const QStringList& arguments);

    // Waits until the running instance of that home folder accepts connections.
    static bool waitUntilListening(const QString& home);

    // Ends a started program at once (as a crash would) and waits for it.
    static void kill(QProcess& process);
};
