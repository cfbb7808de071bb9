// The on-screen action label: size and place, texts from the engine's threads, the auto-hide
// timer, painting, drag and the "Hide" menu.

#include "app/window/MainWindow.h"
#include "app/window/MyLrc.h"
#include "engine/action/ActionLabel.h"
#include "engine/action/CAction.h"
#include "engine/devices/TabletSlots.h"
#include "records/RecordText.h"
#include "records/RemoteRecords.h"
#include "tests/support/AppTestEnvironment.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <memory>
#include <thread>

namespace {

// The grab tests compare pixels for exact equality with these three colours, so a change to the
// label's look has to be repeated here.
const QColor kBackground(51, 51, 51);
const QColor kText(251, 203, 5);
const QColor kDimText(170, 170, 170);

// Pixels of a colour in rows [top, bottom) of an image.
int PixelsOf(const QImage& image, const QColor& colour, int top, int bottom)
{
    // Each comparison yields 0 or 1 and is added as such. Anti-aliased glyph edges blend two
    // colours and match neither, so callers ask for a minimum count, not an exact one.
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    }
    return count;
}

// Finds the auto-hide timer as a QTimer child of the label. Callers use the result unchecked, so
// the label must own such a timer, and a second QTimer child would make the lookup ambiguous.
QTimer* hideTimer(MyLrc* label)
{
    return label->findChild<QTimer*>();
}

// Snapshot of what a text can change on the label, so that "nothing happened" is one comparison.
// The defaulted operator compares all four fields; the remaining time is left out because it runs
// down by itself.
struct LabelState {
    bool visible;
    QString text;
    QRect geometry;
    bool timerActive;

    bool operator==(const LabelState&) const = default;
};

LabelState stateOf(MyLrc* label)
{
    // The values fill LabelState by position, so their order must follow the order of its fields.
    return {label->isVisible(), label->text(), label->geometry(), hideTimer(label)->isActive()};
}

} // namespace

// Qt Test runs init() and cleanup() around every case and every data row, so each starts with a
// new main window and a new label. A slot named with the suffix _data supplies the rows for the
// slot of the same name without it.
class MyLrcTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void sizeForText_data();
    void sizeForText();
    void bottomCenterOf_data();
    void bottomCenterOf();
    void startsHiddenWithItsLook();
    void textFromWorkerThreadShowsOnGuiThread();
    void engineTextsReachTheLabelWhileItExists();
    void secondTextReplacesAndRestartsTimer();
    void emptyTextChangesNothing_data();
    void emptyTextChangesNothing();
    void labelSitsAtBottomCentreOfPrimaryScreen();
    void pickHelpStaysUntilHandleTimeout();
    void grabShowsTextColourOnBackground();
    void dialModeChangeListsTheModes();
    void dragMovesUntilNextText();
    void hideMenuHidesAndTimerStillEmpties();

private:
    // Members are destroyed in reverse order, so the window goes before the environment even if
    // cleanup was not reached.
    std::unique_ptr<AppTestEnvironment> m_Env;
    std::unique_ptr<MainWindow> m_Window;
};

void MyLrcTest::initTestCase()
{
    m_Env = std::make_unique<AppTestEnvironment>();
    QVERIFY(m_Env->isValid());
}

void MyLrcTest::init()
{
    // Constructing the main window is what sets g_pLrc; the cases take the label from there and
    // never own it.
    m_Window = std::make_unique<MainWindow>();
    QVERIFY(g_pLrc);
}

void MyLrcTest::cleanup()
{
    // Destroying the window must also clear g_pLrc, otherwise a later user would reach a label
    // that is gone.
    m_Window.reset();
    QVERIFY(!g_pLrc);
}

void MyLrcTest::cleanupTestCase()
{
    m_Env.reset();
}

void MyLrcTest::sizeForText_data()
{
    QTest::addColumn<int>("advance");
    QTest::addColumn<int>("lineSpacing");
    QTest::addColumn<int>("height");
    QTest::addColumn<QSize>("size");

    // The rows fit width = lineSpacing + advance * 100 / 56 and height = height * 100 / 56 in
    // whole numbers. Here 280 * 100 / 56 is 500, plus 22 gives 522, and 2000 / 56 is 35.7, cut to
    // 35.
    QTest::newRow("advance 280, spacing 22, height 20") << 280 << 22 << 20 << QSize(522, 35);
    // 2900 / 56 is 51.8 and 1700 / 56 is 30.4; rounding to nearest would give 52 for the first and
    // fail.
    QTest::newRow("divisions truncate") << 29 << 19 << 17 << QSize(19 + 51, 30);
    QTest::newRow("exact multiples") << 56 << 0 << 28 << QSize(100, 50);
    // Without any advance the width is the line spacing alone, so it does not become zero.
    QTest::newRow("no text") << 0 << 19 << 19 << QSize(19, 33);
}

void MyLrcTest::sizeForText()
{
    QFETCH(int, advance);
    QFETCH(int, lineSpacing);
    QFETCH(int, height);
    QFETCH(QSize, size);
    QCOMPARE(MyLrc::SizeForText(advance, lineSpacing, height), size);
}

void MyLrcTest::bottomCenterOf_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("topLeft");

    // Left is (1920 - 522) / 2 = 699. The area's last row is 1039 and the label ends one row above
    // it, at 1038, so its top is 1038 - 34 = 1004.
    QTest::newRow("task bar at the bottom") << QRect(0, 0, 1920, 1040) << QSize(522, 35) << QPoint(699, 1004);
    QTest::newRow("task bar at the top") << QRect(0, 40, 1920, 1040) << QSize(522, 35) << QPoint(699, 1044);
    // (1366 - 523) / 2 is 421.5, which becomes 421.
    QTest::newRow("half pixel truncated") << QRect(0, 0, 1366, 728) << QSize(523, 35) << QPoint(421, 692);
    // The exact left edge is -1920 + 1399 / 2 = -1220.5. The expected -1220 needs the halving done
    // on the whole sum; truncating 699.5 first and then adding would give -1221.
    QTest::newRow("left of the origin, toward zero")
        << QRect(-1920, 0, 1921, 1080) << QSize(522, 35) << QPoint(-1220, 1044);
}

void MyLrcTest::bottomCenterOf()
{
    QFETCH(QRect, available);
    QFETCH(QSize, size);
    QFETCH(QPoint, topLeft);
    QCOMPARE(MyLrc::BottomCenterOf(available, size), topLeft);
    // The lowest row of the label is the row just above the area's last row.
    QCOMPARE(topLeft.y() + size.height() - 1, available.bottom() - 1);
}

void MyLrcTest::startsHiddenWithItsLook()
{
    MyLrc* label = g_pLrc;
    QVERIFY(!label->isVisible());
    QVERIFY(!label->parentWidget());
    // This is the size and place before any text; the first text replaces both.
    QCOMPARE(label->geometry(), QRect(100, 100, 20, 10));
    const Qt::WindowFlags flags = label->windowFlags();
    QVERIFY(flags.testFlag(Qt::Tool));
    QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(label->text().isEmpty());
}

void MyLrcTest::textFromWorkerThreadShowsOnGuiThread()
{
    MyLrc* label = g_pLrc;
    // Joining before the checks proves that the worker has made its call, so an unchanged label
    // means the text is still queued, not that the thread was slow.
    std::thread engine([label] { label->SendAction(QStringLiteral("Precision Mode")); });
    engine.join();
    // The text travels as a queued call: nothing has changed before the GUI thread runs it.
    QVERIFY(!label->isVisible());
    QVERIFY(label->text().isEmpty());

    // QTRY_VERIFY runs the event loop while it waits, which is what delivers the queued text.
    QTRY_VERIFY(label->isVisible());
    QCOMPARE(label->text(), QStringLiteral("Precision Mode"));
    QTimer* timer = hideTimer(label);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), MyLrc::AutoHideMs);
}

// The engine's texts (ActionLabel) reach the label through the hook the main window
// installs; once the window and its label are gone they are only logged.
void MyLrcTest::engineTextsReachTheLabelWhileItExists()
{
    MyLrc* label = g_pLrc;
    std::thread engine([] { ActionLabel::Show(QStringLiteral("Tap the second corner")); });
    engine.join();
    QTRY_COMPARE(label->text(), QStringLiteral("Tap the second corner"));

    // The label pointer dangles from here on and must not be used again. The later reset in
    // cleanup() then finds an empty pointer and does nothing.
    m_Window.reset();
    // The expected message has to be registered before the call that logs it; Qt Test fails the
    // case if it never arrives.
    QTest::ignoreMessage(QtInfoMsg, "On-screen label: Tap again");
    ActionLabel::Show(QStringLiteral("Tap again"));
}

void MyLrcTest::secondTextReplacesAndRestartsTimer()
{
    MyLrc* label = g_pLrc;
    QTimer* timer = hideTimer(label);
    label->ShowText(QStringLiteral("Undo"), true);
    // Lets the count run down noticeably, so that a restart shows as a larger remaining time: with
    // 1200 ms, about 800 are left here.
    QTest::qWait(400);
    const int remainingAfterFirst = timer->remainingTime();

    label->ShowText(QStringLiteral("Redo and more"), true);
    QCOMPARE(label->text(), QStringLiteral("Redo and more"));
    QVERIFY2(timer->remainingTime() > remainingAfterFirst, "the count starts again with the second text");
    const QSize secondSize = label->size();
    // 20 is the width before the first text, so a larger one shows that the label was resized.
    QVERIFY(secondSize.width() > 20);

    // The wait is far longer than the auto-hide time to allow for a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(!label->isVisible(), 10000);
    QVERIFY(label->text().isEmpty());
    QVERIFY(!timer->isActive());
}

void MyLrcTest::emptyTextChangesNothing_data()
{
    QTest::addColumn<bool>("showing");
    QTest::addColumn<bool>("fromEngine");
    QTest::newRow("hidden, direct") << false << false;
    QTest::newRow("hidden, from the engine") << false << true;
    QTest::newRow("showing, direct") << true << false;
    QTest::newRow("showing, from the engine") << true << true;
}

void MyLrcTest::emptyTextChangesNothing()
{
    QFETCH(bool, showing);
    QFETCH(bool, fromEngine);
    MyLrc* label = g_pLrc;
    if (showing)
        label->ShowText(QStringLiteral("Undo"), true);
    const LabelState before = stateOf(label);
    // An inactive timer reports -1, so for the hidden rows the later check compares -1 with -1.
    const int remainingBefore = hideTimer(label)->remainingTime();

    if (fromEngine) {
        std::thread engine([label] { label->SendAction(QString()); });
        engine.join();
        // Delivers anything the worker queued. Without it the comparison would pass simply because
        // the call had not run yet.
        QCoreApplication::processEvents();
    } else {
        label->ShowText(QString(), true);
    }
    QVERIFY(stateOf(label) == before);
    QVERIFY2(hideTimer(label)->remainingTime() <= remainingBefore, "the timer is not restarted");
}

void MyLrcTest::labelSitsAtBottomCentreOfPrimaryScreen()
{
    MyLrc* label = g_pLrc;
    label->ShowText(QStringLiteral("Show Settings"), true);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect geometry = label->geometry();
    QCOMPARE(geometry.bottom(), available.bottom() - 1);
    // Compares the gaps left and right of the label. They may differ by one pixel when the spare
    // width is odd.
    QVERIFY(qAbs((geometry.left() - available.left()) - (available.right() - geometry.right())) <= 1);

    QCOMPARE(label->font().pixelSize(), 16); // the style sheet's font measures the text
    const QFontMetrics metrics = label->fontMetrics();
    QCOMPARE(label->size(), MyLrc::SizeForText(metrics.horizontalAdvance(QStringLiteral("Show Settings")),
                                               metrics.lineSpacing(), metrics.height()));
    // Equal minimum and maximum mean that the size is fixed to the text.
    QCOMPARE(label->minimumSize(), label->size());
    QCOMPARE(label->maximumSize(), label->size());
}

void MyLrcTest::pickHelpStaysUntilHandleTimeout()
{
    MyLrc* label = g_pLrc;
    label->ShowText(QStringLiteral("Press the pen on the tablet"), false);
    QVERIFY(label->isVisible());
    QVERIFY(!hideTimer(label)->isActive());

    // A function name meanwhile replaces the help and hides after 1200 ms.
    label->ShowText(QStringLiteral("Undo"), true);
    QVERIFY(hideTimer(label)->isActive());
    // The help again: it stops the count.
    label->ShowText(QStringLiteral("Press the pen on the tablet"), false);
    QVERIFY(!hideTimer(label)->isActive());

    // No timer is running after the help text, so the timeout is called directly to show that it
    // both hides and empties the label.
    label->handleTimeout();
    QVERIFY(!label->isVisible());
    QVERIFY(label->text().isEmpty());
}

void MyLrcTest::grabShowsTextColourOnBackground()
{
    MyLrc* label = g_pLrc;
    label->ShowText(QStringLiteral("Precision Mode"), true);
    const QImage image = label->grab().toImage();
    QCOMPARE(image.size(), label->size());
    // The corners lie outside the glyphs, so they show the plain background.
    for (const QPoint corner : {QPoint(0, 0), QPoint(image.width() - 1, 0), QPoint(0, image.height() - 1),
                                QPoint(image.width() - 1, image.height() - 1)})
        QCOMPARE(image.pixelColor(corner), kBackground);

    int textPixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            textPixels += image.pixelColor(x, y) == kText;
    }
    QVERIFY2(textPixels > 20, qPrintable(QString::number(textPixels)));
}

// The dial button of a remote, handled on an engine thread: the label lists the enabled modes
// in the order the button steps through them, the new mode's line in the text colour and the
// others dimmed, and hides again like a text.
void MyLrcTest::dialModeChangeListsTheModes()
{
    MyLrc* label = g_pLrc;
    auto config = std::make_unique<REMOTEAPPCONFIG>();
    InitRemoteAppConfig(*config);
    // Modes 1..4 stepped through in the order 2, 1, 4, 3; mode 3 disabled.
    const struct {
        const char* name;
        const char* function;
        int orderid;
        bool enabled;
    } modes[] = {{"Scroll", "Lines", 2, true}, {"Zoom", "Size", 1, true}, {"Turn", "Angle", 4, false},
                 {"Brush", "Brush size", 3, true}};
    // Fills the modes by index while the action names them from 1, so R[0] is mode 1. The table
    // must have at least RemoteRingCount entries.
    for (int i = 0; i < RemoteRingCount; ++i) {
        REMOTERINGDATA& mode = config->R[i];
        mode.id = 4;
        mode.enable = modes[i].enabled ? 1 : 0;
        mode.orderid = qint16(modes[i].orderid);
        SetRecordText(mode.name, QString::fromLatin1(modes[i].name));
        SetRecordText(mode.text, QStringLiteral("4|%1|[|]|219:26|221:27").arg(QLatin1String(modes[i].function)));
    }
    config->wid = 1;
    // The action keeps raw pointers to the config, which is declared earlier and therefore
    // outlives it. The join below also keeps the references captured by the thread valid.
    CAction action;
    action.m_TabletIndex = kTabletSlotCount - 1; // no device: the label alone
    action.m_pKeyRemoteAppConfig = config.get();
    action.m_pCurRemoteAppConfig = config.get();
    const quint8 address[6] = {};
    std::thread engine([&action, &address] { action.ChangeRemoteLRFunctions(address); });
    engine.join();
    // The step goes from mode 1, at place 2, to the enabled mode at place 3, which is mode 4.
    QCOMPARE(config->wid, qint16(4));

    // Sorted by orderid: Zoom 1, Scroll 2, Brush 3; Turn is missing because it is disabled. Each
    // line joins the name and the function with a hyphen. Brush is now current, so currentLine is
    // 2, counted from 0.
    const QStringList expected{"Zoom-Size", "Scroll-Lines", "Brush-Brush size"};
    QTRY_COMPARE(label->lines(), expected);
    QCOMPARE(label->currentLine(), 2);
    QVERIFY(label->isVisible());
    QVERIFY(hideTimer(label)->isActive());
    const QImage image = label->grab().toImage();
    // Cuts the picture into one band per line; up to two rows left over by the division are not
    // examined.
    const int band = image.height() / 3;
    QVERIFY(band > 0);
    for (int line = 0; line < 3; ++line) {
        const int marked = PixelsOf(image, kText, line * band, (line + 1) * band);
        const int dimmed = PixelsOf(image, kDimText, line * band, (line + 1) * band);
        // Each band must hold one of the two colours and none of the other, which also catches a
        // line drawn into its neighbour's band.
        QVERIFY2(line == 2 ? marked > 20 && dimmed == 0 : marked == 0 && dimmed > 20,
                 qPrintable(QStringLiteral("line %1: %2 marked, %3 dimmed").arg(line).arg(marked).arg(dimmed)));
    }

    // A text afterwards is a text again.
    label->ShowText(QStringLiteral("Undo"), true);
    QCOMPARE(label->lines(), QStringList{QStringLiteral("Undo")});
    // -1 stands for no marked line, as with a plain text.
    QCOMPARE(label->currentLine(), -1);
}

void MyLrcTest::dragMovesUntilNextText()
{
    MyLrc* label = g_pLrc;
    label->ShowText(QStringLiteral("Undo"), true);
    const QPoint start = label->pos();
    // Screen position of the press, at (5, 5) inside the label. The label has to follow changes of
    // this global position, since the local one stays the same while it moves along.
    const QPoint grip = start + QPoint(5, 5);

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(grip), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(label, &press);
    // A move event names no changed button; the held one is in the buttons argument.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(grip + QPoint(-30, -200)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label, &move);
    QCOMPARE(label->pos(), start + QPoint(-30, -200));
    QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);

    // Moving without the left button does nothing.
    QMouseEvent hover(QEvent::MouseMove, QPointF(5, 5), QPointF(grip), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(label, &hover);
    QCOMPARE(label->pos(), start + QPoint(-30, -200));

    label->ShowText(QStringLiteral("Redo"), true);
    // Compares the row alone, because the left edge depends on the width of the new text.
    QCOMPARE(label->pos().y(), start.y());
}

void MyLrcTest::hideMenuHidesAndTimerStillEmpties()
{
    MyLrc* label = g_pLrc;
    label->ShowText(QStringLiteral("Undo"), true);
    QStringList entries;
    // Queued before the event is sent, because the menu is expected to hold up sendEvent until it
    // closes; the timer then fires inside the menu's own event loop and answers it.
    QTimer::singleShot(0, this, [&entries] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // With no menu up the list stays empty and the comparison below fails.
        if (!menu)
            return;
        for (const QAction* action : menu->actions())
            entries << action->text();
        menu->setActiveAction(menu->actions().value(0));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3), label->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(label, &event);

    QCOMPARE(entries, QStringList{QStringLiteral("Hide")});
    QVERIFY(!label->isVisible());
    // The menu entry hides the label but keeps its text and leaves the timer running; the timeout
    // empties it later.
    QCOMPARE(label->text(), QStringLiteral("Undo"));
    QTRY_VERIFY_WITH_TIMEOUT(label->text().isEmpty(), 10000);
}

QTEST_MAIN(MyLrcTest)
#include "MyLrcTest.moc"
