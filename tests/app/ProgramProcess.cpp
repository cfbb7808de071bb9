/*
 * Runs the built program as a child process and watches it from outside, through its exit code and
 * its local socket. run() builds on start() and uses kill() when the program takes too long, while
 * waitUntilListening() serves a program started earlier and just tries to connect. A started
 * process belongs to the caller through the returned pointer. Waits for start and end are bounded
 * by PatienceMs.
 */
#include "tests/app/ProgramProcess.h"

#include "app/startup/ProgramStart.h"
#include "app/startup/SingleInstance.h"
#include "tests/support/AppTestEnvironment.h"
#include "tests/support/TestLocations.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>

namespace {

constexpr int kPollMs = 50;

} // namespace

std::unique_ptr<QProcess> ProgramProcess::start(const QString& home, const QStringList& arguments)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(AppTestEnvironment::programEnvironment(home));
    // The program's output goes straight to the test's own, so it can't be read from the process.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(QString::fromStdString(stylora::test::Program()), arguments);
    if (!process->waitForStarted(PatienceMs))
        return nullptr;
    return process;
}

std::unique_ptr<QProcess> ProgramProcess::startWith(const QProcessEnvironment& environment,
                                                     const QStringList& arguments, const QStringList& wrapper)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment);
    // The wrapper's first entry is the command; the rest come before the program: {w, -x} runs as
    // w -x program arguments.
    if (wrapper.isEmpty())
        process->start(QString::fromStdString(stylora::test::Program()), arguments);
    else
        process->start(wrapper.first(), wrapper.mid(1) + QStringList{QString::fromStdString(stylora::test::Program())} + arguments);
    if (!process->waitForStarted(PatienceMs))
        return nullptr;
    return process;
}

int ProgramProcess::run(const QString& home, const QStringList& arguments)
{
    const std::unique_ptr<QProcess> process = start(home, arguments);
    if (!process)
        return -1;
    if (!process->waitForFinished(PatienceMs)) {
        kill(*process);
        return -1;
    }
    return process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
}

bool ProgramProcess::waitUntilListening(const QString& home)
{
    const QString name = AppTestEnvironment::RuntimeFolder(home) + QLatin1Char('/')
        + SingleInstance::ServerName(ProgramStart::InstanceId, home);
    const QDeadlineTimer deadline(PatienceMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(name);
        // A refused connection can fail at once, hence the pause below between attempts.
        if (socket.waitForConnected(kPollMs)) {
            socket.disconnectFromServer();
            return true;
        }
        QThread::msleep(kPollMs);
    }
    return false;
}

void ProgramProcess::kill(QProcess& process)
{
    process.kill();
    process.waitForFinished(PatienceMs);
}
