// The UI companion's window: the rectangle the main program published is read once and written
// as one debug message; without the block (or with one too small) the window runs without it.

#include "companion/MainWindow.h"
#include "platform/Process.h"
#include "platform/ScreenAreaData.h"
#include "platform/SharedMemory.h"

#include <QTest>

#include <cstring>
#include <mutex>

namespace {

// Runs the companion's window against a shared memory block that the test itself creates, or
// leaves out, before the window is made. A message handler installed around each test gathers the
// debug messages in a list, and the tests compare that whole list, so an extra message fails them
// as much as a missing one. The mutex guards the list, as Qt calls a handler on whichever thread
// writes the message.
std::mutex g_MessagesMutex;
QStringList g_DebugMessages;

// Messages of other types are dropped, not passed on to the earlier handler, so a warning from Qt
// cannot upset the exact comparison of the list.
void collect(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg)
        return;
    std::lock_guard lock(g_MessagesMutex);
    g_DebugMessages.append(message);
}

// Returns a copy made under the lock, so the caller compares it without holding the mutex.
QStringList debugMessages()
{
    std::lock_guard lock(g_MessagesMutex);
    return g_DebugMessages;
}

} // namespace

class TestCompanionWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void publishedRectangleIsWrittenOnce_data();
    void publishedRectangleIsWrittenOnce();
    void withoutTheBlockTheWindowStillRuns_data();
    void withoutTheBlockTheWindowStillRuns();

private:
    QtMessageHandler m_Previous = nullptr;
};

void TestCompanionWindow::initTestCase()
{
    // This process's own block, so that tests of other build trees never share it.
    MainWindow::UseScreenAreaNameForTesting(std::string(platform::kScreenAreaName) + ".test"
                                            + std::to_string(platform::Process::currentId()));
}

// Runs before every row, so each one starts with an empty list; the list is cleared before the
// handler goes in.
void TestCompanionWindow::init()
{
    std::lock_guard lock(g_MessagesMutex);
    g_DebugMessages.clear();
    m_Previous = qInstallMessageHandler(collect);
}

// Qt Test calls this after a failed row too, so the collecting handler never outlasts its test.
void TestCompanionWindow::cleanup()
{
    qInstallMessageHandler(m_Previous);
}

void TestCompanionWindow::publishedRectangleIsWrittenOnce_data()
{
    QTest::addColumn<QList<int>>("area");
    QTest::addColumn<QString>("message");
    QTest::newRow("1,2 3x4") << QList<int>{1, 2, 3, 4} << QStringLiteral("QRect(1,2 3x4)");
    // A screen left of or above the primary one has negative coordinates, which must come through
    // the block with their sign.
    QTest::newRow("left of the primary screen") << QList<int>{-1920, -8, 1920, 1080}
                                                 << QStringLiteral("QRect(-1920,-8 1920x1080)");
}

void TestCompanionWindow::publishedRectangleIsWrittenOnce()
{
    QFETCH(QList<int>, area);
    QFETCH(QString, message);
    // The block must exist and be filled before the window is made, and it stays mapped until the
    // function returns.
    platform::SharedMemory published = platform::SharedMemory::create(MainWindow::ScreenAreaName(),
                                                                      sizeof(platform::SCREENAREADATA));
    QVERIFY(published.isValid());
    const platform::SCREENAREADATA rectangle{area[0], area[1], area[2], area[3]};
    std::memcpy(published.data(), &rectangle, sizeof rectangle);

    {
        MainWindow window;
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("StyloraUIService"));
        QVERIFY(window.screenArea());
        // A later change is not read again.
        const platform::SCREENAREADATA moved{9, 9, 9, 9};
        // Overwrites the block while the window lives; the events processed next give it a chance
        // to read again, which would show as a second message.
        std::memcpy(published.data(), &moved, sizeof moved);
        QCoreApplication::processEvents();
    }
    // Compared after the window is gone, so a message written while it closes would count too.
    QCOMPARE(debugMessages(), QStringList{message});
}

void TestCompanionWindow::withoutTheBlockTheWindowStillRuns_data()
{
    QTest::addColumn<int>("blockSize"); // 0: none
    QTest::newRow("no block") << 0;
    // Too small for the four integers of the rectangle, so the window must treat it like a missing
    // block and not read past its end.
    QTest::newRow("a block of 8 bytes") << 8;
}

void TestCompanionWindow::withoutTheBlockTheWindowStillRuns()
{
    QFETCH(int, blockSize);
    // Declared outside the branch, so that a block made there lives as long as the window does.
    platform::SharedMemory published;
    if (blockSize > 0) {
        published = platform::SharedMemory::create(MainWindow::ScreenAreaName(), std::size_t(blockSize));
        QVERIFY(published.isValid());
    }
    MainWindow window;
    // Frameless sub-window (0x812); Qt adds the top-level bit to a window without parent.
    QCOMPARE(int(window.windowFlags() & ~Qt::Window), 0x812);
    window.show();
    QVERIFY(!window.screenArea());
    QCOMPARE(window.windowTitle(), QStringLiteral("StyloraUIService"));
    QCOMPARE(window.maximumSize(), QSize(0, 0));
    QVERIFY(window.testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(window.objectName(), QStringLiteral("MainWindow"));
    QVERIFY(window.findChild<QWidget*>(QStringLiteral("centralwidget")));
    // A missing or short block writes no debug message; other message types are not looked at
    // here.
    QCOMPARE(debugMessages(), QStringList{});
}

QTEST_MAIN(TestCompanionWindow)
#include "CompanionWindowTest.moc"
