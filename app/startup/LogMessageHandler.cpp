/*
 * Formats Qt messages and appends them to a log file, one message at a time under a single lock.
 * LogMessageHandler builds the line, then writeLine settles the paths, checks the folder, rotates
 * a full log and appends. All settings live in one shared LogState, which the setters change under
 * the same lock, so they may be called while other threads log.
 */
#include "app/startup/LogMessageHandler.h"

#include "settings/SettingsFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cstdio>
#include <mutex>

namespace {

// A log of more than this many whole KiB (1025 KiB and up) starts afresh.
constexpr qint64 kLogLimitKiB = 1024;
constexpr qint64 kBytesPerKiB = 1024;

// The mutex guards every other field; writeLine and rotateIfFull rely on their caller holding it.
struct LogState {
    std::mutex mutex;
    bool pathsReady = false;
    QString folder;
    QString logPath;
    QString oldLogPath;
    LogFiles files;
    QDateTime (*clock)() = nullptr;
    bool echo = false;
};

// Never destroyed: a thread may still log while the process exits.
LogState& logState()
{
    static LogState* state = new LogState;
    return *state;
}

// Set while this thread writes a line: a message raised meanwhile (by Qt, from inside the
// handler) would wait forever for the handler's own lock, so it is dropped.
thread_local bool t_writingLine = false;

// Null means the message gets no line, which LogLine turns into an empty result.
const char* levelText(QtMsgType type)
{
    switch (type) {
    case QtWarningMsg:
        return " Warning:";
    case QtCriticalMsg:
        return " Critical:";
    case QtFatalMsg:
        return " Fatal:";
    case QtInfoMsg:
        return " Info:";
    case QtDebugMsg:
        break;
    }
    return nullptr;
}

// A log of 1025 KiB or more becomes oldlog.txt; when that fails, log.txt stays and grows.
void rotateIfFull(const LogState& state)
{
    const QFileInfo log(state.logPath);
    // Whole KiB are compared: 1049599 bytes count as 1024 and stay, 1049600 count as 1025 and
    // rotate.
    if (!log.exists() || log.size() / kBytesPerKiB <= kLogLimitKiB)
        return;
    // QFile::rename does not replace an existing file, so the older log has to go first.
    if (QFile::exists(state.oldLogPath))
        QFile::remove(state.oldLogPath);
    QFile::rename(state.logPath, state.oldLogPath);
}

void writeLine(LogState& state, const QByteArray& line)
{
    // The folder is looked up once and kept until SetLogFiles clears pathsReady.
    if (!state.pathsReady) {
        state.folder = SettingsFolders::UserFolder();
        state.logPath = state.folder + QLatin1Char('/') + state.files.logName;
        state.oldLogPath = state.folder + QLatin1Char('/') + state.files.oldLogName;
        state.pathsReady = true;
    }
    // Checked for every line, so a folder deleted during the run is made again, unless the files
    // say to leave it missing.
    if (!QFileInfo(state.folder).isDir()) {
        if (state.files.missingFolder == LogFiles::MissingFolder::LeaveMissing || !QDir().mkdir(state.folder))
            return;
    }
    rotateIfFull(state);
    QFile file(state.logPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write(line);
    file.flush();
    file.close();
}

} // namespace

LogFiles LogFiles::MainProgram()
{
    return LogFiles();
}

LogFiles LogFiles::SetupGuide()
{
    LogFiles files;
    files.logName = QStringLiteral("StylorGuidelog.txt");
    files.oldLogName = QStringLiteral("StylorGuideoldlog.txt");
    files.missingFolder = MissingFolder::LeaveMissing;
    return files;
}

void SetLogFiles(const LogFiles& files)
{
    LogState& state = logState();
    std::lock_guard lock(state.mutex);
    state.files = files;
    state.pathsReady = false;
}

QByteArray LogLine(QtMsgType type, const QString& message, const QDateTime& time)
{
    const char* level = levelText(type);
    if (!level)
        return {};
    QByteArray line = "DateTime:";
    // The C locale keeps the day name English whatever the user's language is.
    line += QLocale::c().toString(time, QStringLiteral("yyyy-MM-dd hh:mm:ss ddd")).toUtf8();
    line += level;
    line += message.toUtf8();
    line += "\r\n";
    return line;
}

void LogMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // The flag is tested before the lock is taken, since this thread would already hold the mutex.
    if (type == QtDebugMsg || t_writingLine)
        return;
    LogState& state = logState();
    std::lock_guard lock(state.mutex);
    t_writingLine = true;
    const QDateTime now = state.clock ? state.clock() : QDateTime::currentDateTime();
    const QByteArray line = LogLine(type, message, now);
    writeLine(state, line);
    if (state.echo) {
        // Debug messages have returned above, so the line ends in CR LF; those two bytes are left
        // off and a single LF follows.
        std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size() - 2), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
    }
    t_writingLine = false;
}

void SetLogClockForTesting(QDateTime (*clock)())
{
    LogState& state = logState();
    std::lock_guard lock(state.mutex);
    state.clock = clock;
}

void SetLogEchoToStandardError(bool echo)
{
    LogState& state = logState();
    std::lock_guard lock(state.mutex);
    state.echo = echo;
}
