// One instance per identifier and home folder: the lock, messages and their framing, the
// lock of a crashed program taken over, and names taken in the shared temporary folder.

#include "app/startup/ProgramStart.h"
#include "app/startup/SingleInstance.h"
#include "tests/support/AppTestEnvironment.h"
#include "tests/app/ProgramProcess.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Makes several SingleInstance objects of one identifier in this process: the first takes the lock
// and listens, later ones find it running and send to it. What arrives is read from a spy on the
// first object's messageReceived, so the spy has to be attached before the message is sent. The
// helpers build frames by hand, a four-byte length and then the payload, so that a raw socket can
// also deliver split, oversized and unfinished ones. One case runs the built program as the first
// instance and kills it. The cases share the temporary home made in initTestCase.
QByteArray header(quint32 length)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // Highest byte first: a length of 4 becomes 00 00 00 04.
    stream.setByteOrder(QDataStream::BigEndian);
    stream << length;
    return bytes;
}

QByteArray frame(const QByteArray& payload)
{
    return header(static_cast<quint32>(payload.size())) + payload;
}

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void secondObjectOfAnIdFindsTheFirstRunning_data();
    void secondObjectOfAnIdFindsTheFirstRunning();
    void messageArrivesWhole_data();
    void messageArrivesWhole();
    void nothingToSendToWithoutARunningInstance();
    void framesAreCheckedBeforeUse_data();
    void framesAreCheckedBeforeUse();
    void lockOfCrashedProgramIsTakenOver();
    void namesTakenInTheSharedFolderStopNothing();

private:
    // Created in initTestCase, after QTEST_GUILESS_MAIN has made the application, and reset in
    // cleanupTestCase while that still exists.
    std::unique_ptr<AppTestEnvironment> m_Env;
};

void SingleInstanceTest::initTestCase()
{
    m_Env = std::make_unique<AppTestEnvironment>();
    QVERIFY(m_Env->isValid());
}

void SingleInstanceTest::cleanupTestCase()
{
    m_Env.reset();
}

void SingleInstanceTest::secondObjectOfAnIdFindsTheFirstRunning_data()
{
    QTest::addColumn<QString>("secondId");
    QTest::addColumn<bool>("firstGone");
    QTest::addColumn<bool>("secondRunning");

    QTest::newRow("same identifier") << "test-same" << false << true;
    QTest::newRow("other identifier") << "test-other" << false << false;
    // The end of the first object frees the identifier, so the second becomes the running instance
    // itself and reports false.
    QTest::newRow("same identifier after the first ended") << "test-same" << true << false;
}

void SingleInstanceTest::secondObjectOfAnIdFindsTheFirstRunning()
{
    QFETCH(QString, secondId);
    QFETCH(bool, firstGone);
    QFETCH(bool, secondRunning);

    auto first = std::make_unique<SingleInstance>(QStringLiteral("test-same"));
    // isRunning tells whether another object already holds the identifier, so it is false for the
    // holder.
    QVERIFY(!first->isRunning());
    if (firstGone)
        first.reset();
    SingleInstance second(secondId);
    QCOMPARE(second.isRunning(), secondRunning);
    QCOMPARE(second.id(), secondId);
}

void SingleInstanceTest::messageArrivesWhole_data()
{
    QTest::addColumn<QString>("message");
    QTest::newRow("show request") << ProgramStart::ShowMessage;
    QTest::newRow("empty") << QString();
    // This is 11 UTF-16 units but 19 bytes in UTF-8, so a length counted in characters would cut
    // the text.
    QTest::newRow("non-ASCII") << QStringLiteral("Größe 压感 \U0001F58A");
    // An m is one byte in UTF-8, so this fills the limit exactly; one more is refused in the test
    // below.
    QTest::newRow("longest") << QString(int(SingleInstance::MaxMessageBytes), QLatin1Char('m'));
}

void SingleInstanceTest::messageArrivesWhole()
{
    QFETCH(QString, message);
    SingleInstance first(QStringLiteral("test-message"));
    QSignalSpy received(&first, &SingleInstance::messageReceived);
    SingleInstance second(QStringLiteral("test-message"));
    QVERIFY(second.isRunning());

    QVERIFY(second.sendMessage(message, ProgramProcess::PatienceMs));
    // Both objects live in this thread, and QTRY_COMPARE runs the event loop that the first needs
    // to read its socket.
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received.at(0).at(0).toString(), message);
    QVERIFY2(!first.sendMessage(QStringLiteral("to itself"), 100), "the running instance sends nothing");
    QVERIFY2(!second.sendMessage(QString(int(SingleInstance::MaxMessageBytes) + 1, QLatin1Char('m')), 100),
             "too long to send");
}

void SingleInstanceTest::nothingToSendToWithoutARunningInstance()
{
    SingleInstance only(QStringLiteral("test-alone"));
    QVERIFY(!only.isRunning());
    QVERIFY(!only.sendMessage(ProgramStart::ShowMessage, 200));
}

void SingleInstanceTest::framesAreCheckedBeforeUse_data()
{
    QTest::addColumn<QList<QByteArray>>("writes");
    QTest::addColumn<QStringList>("messages");

    const QByteArray show = ProgramStart::ShowMessage.toUtf8();
    // The writes are 00 00, then 00 04 with ab, then cd: neither the header nor the payload comes
    // whole, yet one message results.
    QTest::newRow("split in three writes") << QList<QByteArray>{header(4).left(2), header(4).mid(2) + "ab", "cd"}
                                           << QStringList{QStringLiteral("abcd")};
    // Reading must go on after the first frame, as its 7 bytes are followed by 7 more in the same
    // write.
    QTest::newRow("two in one write") << QList<QByteArray>{frame("one") + frame("two")}
                                      << QStringList{QStringLiteral("one"), QStringLiteral("two")};
    QTest::newRow("longer than the limit, all sent")
        << QList<QByteArray>{frame(QByteArray(SingleInstance::MaxMessageBytes + 1, 'x'))} << QStringList{};
    // The largest 32-bit length, which would be -1 as a signed int. Only the few bytes of the show
    // request follow, and no message may come of them.
    QTest::newRow("length of 4 GiB") << QList<QByteArray>{header(0xFFFFFFFFu) + show} << QStringList{};
    QTest::newRow("cut short") << QList<QByteArray>{header(100) + "only a part"} << QStringList{};
    QTest::newRow("half a header") << QList<QByteArray>{QByteArray(2, '\0')} << QStringList{};
}

void SingleInstanceTest::framesAreCheckedBeforeUse()
{
    QFETCH(QList<QByteArray>, writes);
    QFETCH(QStringList, messages);

    SingleInstance first(QStringLiteral("test-frames"));
    QSignalSpy received(&first, &SingleInstance::messageReceived);
    {
        QLocalSocket raw;
        // A plain socket is used instead of sendMessage, so the bytes go out just as the row lists
        // them.
        raw.connectToServer(SingleInstance::ServerAddress(QStringLiteral("test-frames")));
        QVERIFY(raw.waitForConnected(ProgramProcess::PatienceMs));
        for (const QByteArray& bytes : writes) {
            raw.write(bytes);
            QVERIFY(raw.waitForBytesWritten(ProgramProcess::PatienceMs));
            QTest::qWait(20); // let the server see each part on its own
        }
        raw.disconnectFromServer();
    }
    // A well-formed message after whatever came before still arrives.
    SingleInstance later(QStringLiteral("test-frames"));
    QVERIFY(later.sendMessage(QStringLiteral("after"), ProgramProcess::PatienceMs));
    // One more than the row's messages, for the closing one: the row with two frames waits for 3,
    // the cut-short row for 1.
    QTRY_COMPARE(received.size(), messages.size() + 1);
    QStringList texts;
    for (const QList<QVariant>& arguments : received)
        texts << arguments.at(0).toString();
    QCOMPARE(texts, messages + QStringList{QStringLiteral("after")});
}

void SingleInstanceTest::lockOfCrashedProgramIsTakenOver()
{
    const std::unique_ptr<QProcess> program = ProgramProcess::start(m_Env->home(), {QStringLiteral("/mini")});
    QVERIFY(program);
    // Without this wait the object below could take the lock before the program does.
    QVERIFY(ProgramProcess::waitUntilListening(m_Env->home()));
    {
        SingleInstance whileRunning(ProgramStart::InstanceId);
        QVERIFY(whileRunning.isRunning());
        QVERIFY(whileRunning.sendMessage(ProgramStart::ShowMessage, ProgramProcess::PatienceMs));
    }

    ProgramProcess::kill(*program); // its lock file and socket stay behind
    SingleInstance after(ProgramStart::InstanceId);
    QVERIFY(!after.isRunning());
    QSignalSpy received(&after, &SingleInstance::messageReceived);
    SingleInstance later(ProgramStart::InstanceId);
    QVERIFY(later.isRunning());
    // isRunning shows only the lock; a message that arrives shows that the new object also
    // listens, although the killed program left its socket behind.
    QVERIFY(later.sendMessage(ProgramStart::ShowMessage, ProgramProcess::PatienceMs));
    QTRY_COMPARE(received.size(), 1);
}

void SingleInstanceTest::namesTakenInTheSharedFolderStopNothing()
{
    // What another user could leave in the temporary folder all users share: the lock, held by
    // a live process (this one), and a file where the socket would be.
    const QString id = QStringLiteral("test-squatted");
    const QString name = SingleInstance::ServerName(id);
    QLockFile squatted(QDir::temp().filePath(name + QStringLiteral(".lock")));
    // Zero means no waiting. This process holds the lock and is alive, so the lock does not count
    // as stale.
    QVERIFY(squatted.tryLock(0));
    QFile stray(QDir::temp().filePath(name));
    QVERIFY(stray.open(QIODevice::WriteOnly));
    stray.close();

    SingleInstance first(id);
    QVERIFY(!first.isRunning());
    // The lock and the socket lie in the runtime folder, which only the user can enter.
    const QString runtime = AppTestEnvironment::RuntimeFolder(m_Env->home());
    QCOMPARE(SingleInstance::ServerAddress(id), runtime + QLatin1Char('/') + name);
    QVERIFY(QFileInfo::exists(runtime + QLatin1Char('/') + name + QStringLiteral(".lock")));
    QVERIFY(QFileInfo::exists(runtime + QLatin1Char('/') + name));
    QCOMPARE(QFileInfo(runtime).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                                 | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
             QFile::Permissions());
    QVERIFY(QFileInfo(QDir::temp().filePath(name)).isFile()); // left as it was

    QSignalSpy received(&first, &SingleInstance::messageReceived);
    SingleInstance later(id);
    QVERIFY(later.isRunning());
    // Delivery shows that the first object really listens and does not only hold its lock,
    // although both names are taken in the temporary folder.
    QVERIFY(later.sendMessage(QStringLiteral("to the first"), ProgramProcess::PatienceMs));
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received.at(0).at(0).toString(), QStringLiteral("to the first"));
}

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "SingleInstanceTest.moc"
