// The program's log: line format, levels, UTF-8 texts, the folder, rotation into
// oldlog.txt, and lines of two threads at once.

#include "app/startup/LogMessageHandler.h"
#include "tests/support/AppTestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <latch>
#include <memory>
#include <thread>

namespace {

// Feeds messages to LogMessageHandler, directly or through Qt's installed handler, and compares
// the resulting bytes of log.txt and oldlog.txt. The handler's clock reads the time held here, so
// the cases can spell out whole expected lines. initTestCase creates the temporary environment and
// sets that clock; init then resets the time, the folder and both files before each data row.
// Cases may therefore remove files and folders without upsetting the next one.
QDateTime g_Now;

QDateTime fixedClock()
{
    return g_Now;
}

const QDateTime kTuesday(QDate(2024, 3, 5), QTime(14, 7, 9));
// Equals 1049600 bytes: a log of 1049599 bytes is still appended to, one of 1049600 is moved
// aside.
constexpr qint64 kRotationSize = 1025 * 1024; // the first size that starts a new log

// A missing file and an empty one both give an empty array, so cases that must tell them apart ask
// QFile::exists as well.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed check in here marks the test as failed but returns only from this helper; the calling
// case runs on. The file closes on return, before the handler gets to open it.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Bytes of a given size that show where they came from.
QByteArray filler(qint64 size, char mark)
{
    QByteArray bytes(size, mark);
    // Writing to index 0 needs at least one byte. filler(5, 'p') gives "<pppp", so a log that lost
    // its beginning no longer compares equal.
    if (size > 0)
        bytes[0] = '<';
    return bytes;
}

void logInfo(const QString& message)
{
    LogMessageHandler(QtInfoMsg, QMessageLogContext(), message);
}

} // namespace

class LogMessageHandlerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void lineOfEachLevel_data();
    void lineOfEachLevel();
    void installedHandlerWritesInfoAndDropsDebug();
    void textsStayUtf8_data();
    void textsStayUtf8();
    void rotation_data();
    void rotation();
    void folderIsMadeOneLevelOnly();
    void lineThatCannotBeWrittenIsDropped();
    void linesOfTwoThreadsStayWhole();

private:
    QString logPath() const { return m_Env->userFolder() + QStringLiteral("/log.txt"); }
    QString oldLogPath() const { return m_Env->userFolder() + QStringLiteral("/oldlog.txt"); }

    // Created in initTestCase and released in cleanupTestCase, so the path helpers above work only
    // between the two.
    std::unique_ptr<AppTestEnvironment> m_Env;
};

void LogMessageHandlerTest::initTestCase()
{
    m_Env = std::make_unique<AppTestEnvironment>();
    QVERIFY(m_Env->isValid());
    // Makes only the parent of the user folder. The handler creates a single level itself and
    // drops the line when this parent is absent.
    QVERIFY(QDir().mkpath(QFileInfo(m_Env->userFolder()).path()));
    // Day names are English whatever the user's locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    SetLogClockForTesting(fixedClock);
}

void LogMessageHandlerTest::init()
{
    g_Now = kTuesday;
    // Needed because folderIsMadeOneLevelOnly deletes the folder, and a case that stops early may
    // leave it missing.
    QDir().mkpath(m_Env->userFolder());
    QFile::remove(logPath());
    QFile::remove(oldLogPath());
}

void LogMessageHandlerTest::cleanupTestCase()
{
    SetLogClockForTesting(nullptr);
    QLocale::setDefault(QLocale::c());
    m_Env.reset();
}

void LogMessageHandlerTest::lineOfEachLevel_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("info") << int(QtInfoMsg) << kTuesday << "Init Failed"
                          << QByteArray("DateTime:2024-03-05 14:07:09 Tue Info:Init Failed\r\n");
    QTest::newRow("warning") << int(QtWarningMsg) << kTuesday << "w"
                             << QByteArray("DateTime:2024-03-05 14:07:09 Tue Warning:w\r\n");
    QTest::newRow("critical") << int(QtCriticalMsg) << kTuesday << "c"
                              << QByteArray("DateTime:2024-03-05 14:07:09 Tue Critical:c\r\n");
    // Calling the handler directly makes this row possible: qFatal would end the process after the
    // handler returned.
    QTest::newRow("fatal") << int(QtFatalMsg) << kTuesday << "f"
                           << QByteArray("DateTime:2024-03-05 14:07:09 Tue Fatal:f\r\n");
    QTest::newRow("24-hour clock, Sunday")
        << int(QtInfoMsg) << QDateTime(QDate(2024, 3, 10), QTime(23, 59, 59)) << " x "
        << QByteArray("DateTime:2024-03-10 23:59:59 Sun Info: x \r\n");
    QTest::newRow("midnight, Monday, empty message")
        << int(QtInfoMsg) << QDateTime(QDate(2024, 1, 1), QTime(0, 0, 0)) << ""
        << QByteArray("DateTime:2024-01-01 00:00:00 Mon Info:\r\n");
}

void LogMessageHandlerTest::lineOfEachLevel()
{
    QFETCH(int, type);
    QFETCH(QDateTime, time);
    QFETCH(QString, message);
    QFETCH(QByteArray, line);

    g_Now = time;
    LogMessageHandler(QtMsgType(type), QMessageLogContext(), message);
    // The second call shows that a line is appended to the existing log and does not overwrite it.
    LogMessageHandler(QtMsgType(type), QMessageLogContext(), message);
    QCOMPARE(readAll(logPath()), line + line);
}

void LogMessageHandlerTest::installedHandlerWritesInfoAndDropsDebug()
{
    const QtMessageHandler previous = qInstallMessageHandler(LogMessageHandler);
    qDebug("not in the log");
    // Recorded at once, because the qInfo line that follows creates the file.
    const bool createdByDebug = QFile::exists(logPath());
    qInfo("Init Failed");
    const QByteArray afterInfo = readAll(logPath());
    qDebug("still not in the log");
    const QByteArray afterDebug = readAll(logPath());
    // Restored before the checks, since a failing check returns from the case and would leave the
    // log handler installed.
    qInstallMessageHandler(previous);

    QVERIFY(!createdByDebug);
    QCOMPARE(afterInfo, QByteArray("DateTime:2024-03-05 14:07:09 Tue Info:Init Failed\r\n"));
    QCOMPARE(afterDebug, afterInfo);
}

void LogMessageHandlerTest::textsStayUtf8_data()
{
    QTest::addColumn<QString>("message");
    QTest::newRow("German") << QStringLiteral("Größe");
    QTest::newRow("Chinese") << QStringLiteral("压感笔 设置");
    // One character above U+FFFF: two UTF-16 units in the QString, four bytes in UTF-8.
    QTest::newRow("outside the BMP") << QStringLiteral("pen \U0001F58A done");
    QTest::newRow("path") << QStringLiteral("C:\\Users\\Zoë\\config.xml");
}

void LogMessageHandlerTest::textsStayUtf8()
{
    QFETCH(QString, message);
    logInfo(message);
    const QByteArray bytes = readAll(logPath());
    const QByteArray prefix = "DateTime:2024-03-05 14:07:09 Tue Info:";
    QVERIFY(bytes.startsWith(prefix));
    QVERIFY(bytes.endsWith("\r\n"));
    // Cuts off the 38-byte prefix and the two bytes of the line end. "Größe" takes 7 bytes, so the
    // log has 47 and mid(38, 7) returns the message.
    QCOMPARE(QString::fromUtf8(bytes.mid(prefix.size(), bytes.size() - prefix.size() - 2)), message);
}

void LogMessageHandlerTest::rotation_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("olderLog");
    QTest::addColumn<bool>("rotates");

    // The size before the write decides: the 44-byte line takes this log to 1049643 bytes, past
    // the limit, and still no rotation happens.
    QTest::newRow("one byte short of 1025 KiB") << kRotationSize - 1 << false << false;
    QTest::newRow("one byte short, with an older oldlog") << kRotationSize - 1 << true << false;
    QTest::newRow("exactly 1025 KiB") << kRotationSize << false << true;
    QTest::newRow("exactly 1025 KiB, older oldlog replaced") << kRotationSize << true << true;
    QTest::newRow("2 MiB") << qint64(2 * 1024 * 1024) << true << true;
}

void LogMessageHandlerTest::rotation()
{
    QFETCH(qint64, size);
    QFETCH(bool, olderLog);
    QFETCH(bool, rotates);

    const QByteArray previous = filler(size, 'p');
    const QByteArray older = "older log\r\n";
    writeFile(logPath(), previous);
    if (olderLog)
        writeFile(oldLogPath(), older);

    logInfo(QStringLiteral("next"));
    const QByteArray line = "DateTime:2024-03-05 14:07:09 Tue Info:next\r\n";
    if (rotates) {
        QCOMPARE(readAll(logPath()), line);
        // Equality with the previous log also proves that an older oldlog.txt was replaced, not
        // extended.
        QVERIFY(readAll(oldLogPath()) == previous);
    } else {
        QVERIFY(readAll(logPath()) == previous + line);
        QCOMPARE(QFile::exists(oldLogPath()), olderLog);
        if (olderLog)
            QCOMPARE(readAll(oldLogPath()), older);
    }
}

void LogMessageHandlerTest::folderIsMadeOneLevelOnly()
{
    const QString roaming = QFileInfo(m_Env->userFolder()).path(); // the folder it is made in
    QVERIFY(QDir(m_Env->userFolder()).removeRecursively());
    logInfo(QStringLiteral("made"));
    QCOMPARE(readAll(logPath()), QByteArray("DateTime:2024-03-05 14:07:09 Tue Info:made\r\n"));

    // Without the roaming folder the line is dropped and nothing is made.
    QVERIFY(QDir(roaming).removeRecursively());
    logInfo(QStringLiteral("dropped"));
    QVERIFY(!QFileInfo::exists(roaming));

    // With the parent back, the next line is written again, so a dropped line does not stop later
    // logging.
    QVERIFY(QDir().mkpath(roaming));
    logInfo(QStringLiteral("again"));
    QCOMPARE(readAll(logPath()), QByteArray("DateTime:2024-03-05 14:07:09 Tue Info:again\r\n"));
}

void LogMessageHandlerTest::lineThatCannotBeWrittenIsDropped()
{
    QVERIFY(QDir().mkpath(logPath())); // a folder where the log file belongs
    logInfo(QStringLiteral("dropped"));
    QVERIFY(QFileInfo(logPath()).isDir());
    QVERIFY(!QFile::exists(oldLogPath()));
    // rmdir removes only an empty folder, so this also shows that nothing was put inside it.
    QVERIFY(QDir().rmdir(logPath()));

    logInfo(QStringLiteral("written"));
    QCOMPARE(readAll(logPath()), QByteArray("DateTime:2024-03-05 14:07:09 Tue Info:written\r\n"));
}

void LogMessageHandlerTest::linesOfTwoThreadsStayWhole()
{
    // 800 lines of at most 246 bytes stay below 200000 bytes, far from the rotation size, so all
    // of them remain in log.txt.
    constexpr int kLinesPerThread = 400;
    const QString padding(200, QLatin1Char('.'));
    const QtMessageHandler previous = qInstallMessageHandler(LogMessageHandler);
    // Holds each thread until both have arrived; otherwise the first could finish before the
    // second started and the writes would never overlap.
    std::latch start(2);
    auto writer = [&](char name) {
        start.arrive_and_wait();
        for (int i = 0; i < kLinesPerThread; ++i)
            qInfo("%c %d %s", name, i, qPrintable(padding));
    };
    std::thread device(writer, 'D');
    std::thread action(writer, 'A');
    // Both threads must end before the handler is restored, or late lines would go elsewhere. The
    // lambda also refers to locals of this case.
    device.join();
    action.join();
    qInstallMessageHandler(previous);

    const QByteArray bytes = readAll(logPath());
    QList<QByteArray> lines = bytes.split('\n');
    // Text ending in a newline splits into one extra, empty piece: 801 pieces for 800 lines.
    QVERIFY(lines.takeLast().isEmpty()); // the last line is closed too
    QCOMPARE(lines.size(), 2 * kLinesPerThread);
    const QRegularExpression pattern(QStringLiteral("^DateTime:2024-03-05 14:07:09 Tue Info:([DA]) (\\d+) \\.{200}\\r$"));
    QSet<QString> seen;
    for (const QByteArray& line : lines) {
        const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(line));
        QVERIFY2(match.hasMatch(), line.constData());
        // Keys look like "D12" or "A399". 800 distinct keys from 800 lines mean that no line was
        // lost or written twice.
        seen.insert(match.captured(1) + match.captured(2));
    }
    QCOMPARE(seen.size(), 2 * kLinesPerThread);
}

QTEST_GUILESS_MAIN(LogMessageHandlerTest)
#include "LogMessageHandlerTest.moc"
