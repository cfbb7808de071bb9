#pragma once

// The program's log: one line per message in the user folder's "log.txt" (the setup guide:
// "StylorGuidelog.txt", see SetLogFiles).
//
// A line is "DateTime:" + the local time as "yyyy-MM-dd hh:mm:ss ddd" (English day name) +
// " Info:", " Warning:", " Critical:" or " Fatal:" + the message, closed by CR LF, all UTF-8.
// Debug messages are not written. Every line is one locked step of any thread: the folder is
// made when missing (one level: its parent must exist; not at all when the files say so), a
// log.txt of 1025 KiB or more becomes "oldlog.txt" (replacing an older one), then the file is
// opened, appended to, flushed and closed, so each line has reached the system when the
// handler returns. The folder is SettingsFolders::UserFolder() at the first line and stays so
// for the run. A line that cannot be written is dropped; the handler reports nothing.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

// Which files the handler writes in the user folder, and whether it makes a missing folder.
struct LogFiles {
    enum class MissingFolder { Create, LeaveMissing };

    QString logName = QStringLiteral("log.txt");
    QString oldLogName = QStringLiteral("oldlog.txt");
    MissingFolder missingFolder = MissingFolder::Create;

    // The main program's files (the defaults above).
    static LogFiles MainProgram();
    // The setup guide's: "StylorGuidelog.txt" and "StylorGuideoldlog.txt", the folder left
    // missing (nothing is logged then).
    static LogFiles SetupGuide();
};

// Chooses the files, before the handler is installed (the main program's by default). The
// folder is looked up again at the next line.
void SetLogFiles(const LogFiles& files);

// Installed with qInstallMessageHandler by the program's start-up.
void LogMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);

// The bytes of one line; empty for a debug message.
QByteArray LogLine(QtMsgType type, const QString& message, const QDateTime& time);

// While echo is set every line is also written to standard error (closed by LF alone). The
// start-up sets it when the user folder cannot be written: the log then lies in a temporary
// folder that goes with the program.
void SetLogEchoToStandardError(bool echo);

// Tests: the handler takes its time from clock (nullptr: the local clock).
void SetLogClockForTesting(QDateTime (*clock)());
