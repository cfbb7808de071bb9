// The radial menu's pie and pop-up on the offscreen platform: the hit test, the slices' colours
// in grabs, the captions, a press that runs a sector through the pop-up's own CAction (input
// recorded), the locks, Escape, the drag and the placement at the cursor.

#include "tests/ui/AppTestUtil.h"

#include "engine/action/ActionCode.h"
#include "platform/InputInjector.h"
#include "platform/InputRecord.h"
#include "platform/WindowSystem.h"
#include "records/RecordText.h"
#include "records/SettingsRecords.h"
#include "ui/functions/RadialDialog.h"
#include "ui/functions/RadialWidget.h"
#include "ui/widgets/FixLengTextLabel.h"

#include <QGroupBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace AppTest;

namespace {

// An entry for Undo is loaded although captions() expects an empty caption for it, so that empty
// result cannot be put down to a text the language lacks.
const QByteArray kRadialTexts = "Actions.2=Keystroke\nActions.512=Zoom Out\nActions.515=Undo\nActions.406=Radial Menu\n";

// The event is delivered synchronously, so its effects can be checked on the next line. A press
// has the left button as cause and as held, a release has it as cause only, and a move has no
// cause but reports the button as still held.
void sendMouse(QWidget* widget, QEvent::Type type, const QPointF& at)
{
    // The global position is mapped at the moment of the call. Once a drag has moved the window,
    // the same local point therefore gives another global one.
    QMouseEvent event(type, at, widget->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

QColor pixelAt(QWidget* widget, const QPoint& at)
{
    // grab() renders the widget even when it was never shown. The point is in widget coordinates,
    // which match the image's pixels at a device pixel ratio of 1.
    return widget->grab().toImage().pixelColor(at);
}

// A settings root whose current first set holds a keystroke in every sector.
std::unique_ptr<DEVICEXMLDATA> keystrokeSectors()
{
    auto root = std::make_unique<DEVICEXMLDATA>();
    for (int k = 0; k < 8; ++k) {
        KEYFUNDATA& func = root->RadialCurrent.Set[0].Item[k].func;
        // Menu id and function id are both the keystroke group, so the sector's text decides what
        // is run and what the caption says.
        func.id = FunctionGroup::Keystroke;
        func.Actid = FunctionGroup::Keystroke;
        // The fields are the type, the name, the keys as text and virtual key:scan code. Sector 3
        // gets "2|Key 3|A|65:30": its caption is "Key 3" and it presses virtual key 65.
        SetRecordText(func.text, QStringLiteral("2|Key %1|A|65:30").arg(k));
    }
    return root;
}

KEYFUNDATA function(int actid, const QByteArray& text)
{
    // The braces zero the record, so id stays 0 and a caption can depend only on Actid and the
    // text set below.
    KEYFUNDATA func{};
    func.Actid = qint16(actid);
    SetRecordText(func.text, text);
    return func;
}

} // namespace

// Qt Test finds the private slots through the meta-object and feeds each slot from the one of the
// same name ending in _data. The tests share static state of the injector and the dialog, which
// init() sets up and cleanup() takes back.
class RadialMenuTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sectorAt_data();
    void sectorAt();
    void slicesInGrabs();
    void deadZonePressClicksNothing();
    void captions_data();
    void captions();
    void pressRunsTheSectorAndCloses_data();
    void pressRunsTheSectorAndCloses();
    void lockButtonsAndEscape();
    void placedAtTheCursorAfterADrag();

private:
    // Lives for one test or data row: init() creates it and cleanup() destroys it.
    std::unique_ptr<LanguageFolder> m_Language;
};

// Runs before each test function and, in data-driven tests, before each row, so no row sees input
// recorded by the one before.
void RadialMenuTest::init()
{
    m_Language = std::make_unique<LanguageFolder>();
    m_Language->Load(kRadialTexts);
    platform::InputInjector::setRecordingForTesting(true);
    platform::InputInjector::clearRecordedInputs();
    // Must be set before a dialog is constructed, because the constructor already places it at the
    // cursor. placedAtTheCursorAfterADrag() counts on these numbers.
    RadialDialog::SetCursorPosForTesting(QPoint(600, 400));
}

// Qt Test also calls this after a failed check, so the static settings do not leak into the next
// test. nullopt withdraws the fixed cursor position.
void RadialMenuTest::cleanup()
{
    RadialDialog::SetCursorPosForTesting(std::nullopt);
    platform::InputInjector::clearRecordedInputs();
    platform::InputInjector::setRecordingForTesting(false);
    m_Language.reset();
}

// dx and dy are measured from the pie's centre with y growing downwards. The eight sectors of 45
// degrees run clockwise from straight left, so (-100, 50), which lies about 333 degrees round,
// falls into sector 7.
void RadialMenuTest::sectorAt_data()
{
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<int>("sector");
    QTest::newRow("straight left") << -100.0 << 0.0 << 0;
    QTest::newRow("just left of the top") << -10.0 << -100.0 << 1;
    // On the left, right and lower axes a point belongs to the sector that begins there clockwise
    // (0, 4 and 6). Straight up is the exception: it belongs to sector 1, which ends there, and
    // not to 2.
    QTest::newRow("straight up") << 0.0 << -100.0 << 1;
    QTest::newRow("just right of the top") << 10.0 << -100.0 << 2;
    QTest::newRow("right, upper") << 100.0 << -50.0 << 3;
    QTest::newRow("straight right") << 100.0 << 0.0 << 4;
    QTest::newRow("right, lower") << 100.0 << 50.0 << 4;
    QTest::newRow("bottom, right") << 50.0 << 100.0 << 5;
    QTest::newRow("straight down") << 0.0 << 100.0 << 6;
    QTest::newRow("bottom, left") << -50.0 << 100.0 << 6;
    QTest::newRow("left, lower") << -100.0 << 50.0 << 7;
    // The distance is the square root of 400 + 361, about 27.6, just short of the 28 that the last
    // row uses.
    QTest::newRow("inside the dead zone") << 20.0 << 19.0 << int(RadialWidget::kNoSector);
    QTest::newRow("the centre itself") << 0.0 << 0.0 << int(RadialWidget::kNoSector);
    // A distance of exactly 28 already counts as a sector, so the edge is outside the dead zone.
    QTest::newRow("straight up at the dead zone's edge") << 0.0 << -28.0 << 1;
}

void RadialMenuTest::sectorAt()
{
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(int, sector);
    QCOMPARE(RadialWidget::SectorAt(dx, dy), sector);
}

void RadialMenuTest::slicesInGrabs()
{
    RadialWidget pie;
    QCOMPARE(pie.size(), QSize(400, 400));
    // The moves sent here report a held button and would arrive without tracking too. Real
    // hovering without a button needs it, hence the separate check.
    QVERIFY(pie.hasMouseTracking());
    // With the centre at (200, 200) this is (50, -120), about 113 degrees clockwise from the left,
    // so sector 2. The other point is (-120, -50), which is sector 0.
    const QPoint top(250, 80);
    const QPoint left(80, 150);
    QCOMPARE(pixelAt(&pie, top), QColor(102, 102, 102));
    sendMouse(&pie, QEvent::MouseMove, top);
    QCOMPARE(pie.CurrentState(), int(RadialWidget::Hover));
    QCOMPARE(pie.CurrentSector(), 2);
    const QImage hovered = pie.grab().toImage();
    QCOMPARE(hovered.pixelColor(top), QColor(51, 51, 51));
    // A second slice is probed in the same image to show that hovering darkens one slice and not
    // the whole pie.
    QCOMPARE(hovered.pixelColor(left), QColor(102, 102, 102));
    // The separators: the horizontal line through the centre.
    QCOMPARE(hovered.pixelColor(QPoint(60, 200)), QColor(234, 234, 234));
    // A spy records signals from its creation on, so it has to exist before the press.
    QSignalSpy clicked(&pie, &RadialWidget::ItemClicked);
    sendMouse(&pie, QEvent::MouseButtonPress, top);
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.at(0).at(0).value<short>(), short(2));
    const QImage pressed = pie.grab().toImage();
    SaveGrab(pressed, QStringLiteral("radial-pie-pressed"));
    QCOMPARE(pressed.pixelColor(top), QColor(254, 195, 14));
    QCOMPARE(pressed.pixelColor(left), QColor(102, 102, 102));
    // No release is sent, so leaving alone has to clear the pressed colour.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&pie, &leave);
    QCOMPARE(pixelAt(&pie, top), QColor(102, 102, 102));
}

void RadialMenuTest::deadZonePressClicksNothing()
{
    RadialWidget pie;
    QSignalSpy clicked(&pie, &RadialWidget::ItemClicked);
    // Hovering sector 2 first makes the later checks meaningful: the pie must go back from Hover
    // to Idle, and not just never have left Idle.
    sendMouse(&pie, QEvent::MouseMove, QPointF(250, 80));
    // The point is (15, 10) from the centre, a distance of about 18, which is inside the dead
    // zone.
    sendMouse(&pie, QEvent::MouseButtonPress, QPointF(215, 210));
    QCOMPARE(clicked.size(), 0);
    QCOMPARE(pie.CurrentState(), int(RadialWidget::Idle));
    QCOMPARE(pixelAt(&pie, QPoint(250, 80)), QColor(102, 102, 102));
}

void RadialMenuTest::captions_data()
{
    QTest::addColumn<int>("actid");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("caption");
    QTest::newRow("built-in function") << 512 << QByteArray() << QStringLiteral("Zoom Out");
    QTest::newRow("function the radial menu does not offer") << int(ActionCode::Undo) << QByteArray() << QString();
    // The name field wins over the keys' text when both are filled.
    QTest::newRow("keystroke with a name") << int(FunctionGroup::Keystroke) << QByteArray("2|Copy|Ctrl+C|162:29+67:46")
                                           << QStringLiteral("Copy");
    // With an empty name the keys' text becomes the caption, cut after 15 characters: the F is
    // dropped and the plus before it stays.
    QTest::newRow("keystroke, 18 characters of keys") << int(FunctionGroup::Keystroke)
                                                      << QByteArray("2||Ctrl+Shift+Alt+F|1:2") << QStringLiteral("Ctrl+Shift+Alt+");
    QTest::newRow("keystroke, 16 characters of keys") << int(FunctionGroup::Keystroke)
                                                      << QByteArray("2||Ctrl+Shift+F12|1:2") << QStringLiteral("Ctrl+Shift+F12");
    QTest::newRow("keystroke, exactly 15 characters") << int(FunctionGroup::Keystroke)
                                                      << QByteArray("2||Ctrl+Alt+Home|1:2") << QStringLiteral("Ctrl+Alt+Home");
    // A string that is there but has no name or keys gives an empty caption. In the next row there
    // is no string at all, and the function's own text from the language is used.
    QTest::newRow("keystroke without parts") << int(FunctionGroup::Keystroke) << QByteArray("2") << QString();
    QTest::newRow("keystroke without a string") << int(FunctionGroup::Keystroke) << QByteArray()
                                                << QStringLiteral("Keystroke");
    QTest::newRow("function the menu lacks") << 9999 << QByteArray() << QString();
}

void RadialMenuTest::captions()
{
    QFETCH(int, actid);
    QFETCH(QByteArray, text);
    QFETCH(QString, caption);
    QCOMPARE(RadialDialog::GetItemCaption(function(actid, text)), caption);
}

void RadialMenuTest::pressRunsTheSectorAndCloses_data()
{
    QTest::addColumn<bool>("setLocked");
    QTest::addColumn<bool>("sectorLocked");
    QTest::addColumn<bool>("unterminated");
    QTest::newRow("unlocked") << false << false << false;
    QTest::newRow("set locked") << true << false << false;
    QTest::newRow("sector locked") << false << true << false;
    // Damaged text must not be run, but the press still counts as a press, so the dialog closes as
    // in the unlocked row.
    QTest::newRow("function without its end") << false << false << true;
}

void RadialMenuTest::pressRunsTheSectorAndCloses()
{
    QFETCH(bool, setLocked);
    QFETCH(bool, sectorLocked);
    QFETCH(bool, unterminated);
    // Declared before the dialog and so destroyed after it: the dialog works on this record
    // through the pointer it is given.
    std::unique_ptr<DEVICEXMLDATA> root = keystrokeSectors();
    root->RadialCurrent.Set[0].lock = setLocked ? 1 : 0;
    // Sector 2 is the one that the press further down hits, so this is the lock that matters.
    root->RadialCurrent.Set[0].Item[2].lock = sectorLocked ? 1 : 0;
    // Filling the whole field leaves no final zero, so reading it as a plain C string would run
    // past its end.
    if (unterminated)
        std::memset(root->RadialCurrent.Set[0].Item[2].func.text, 'A', FunctionTextSize);

    RadialDialog dialog;
    // The constructor shows the dialog; no call to show() is needed.
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.testAttribute(Qt::WA_ShowWithoutActivating));
    // The window type bit is masked out so that the comparison covers just the hints.
    QCOMPARE(int(dialog.windowFlags() & ~Qt::Window), 0x240800);
    // A window that does not activate leaves the keyboard focus with the window that had it, which
    // is where injected keys arrive. winId() creates the native window if there is none yet.
    QVERIFY(platform::WindowSystem::hasNoActivateStyle(platform::WindowHandle(dialog.winId())));
    dialog.SetRadialData(root.get());
    QCOMPARE(dialog.GetForm().Item[0]->GetFullText(), QStringLiteral("Key 0"));
    // BtnLock stands for the locked set and BtnLock_2 for the unlocked one, so exactly one of them
    // shows. isVisibleTo() asks for the button's own state relative to the dialog.
    QCOMPARE(dialog.GetForm().BtnLock->isVisibleTo(&dialog), setLocked);
    QCOMPARE(dialog.GetForm().BtnLock_2->isVisibleTo(&dialog), !setLocked);

    sendMouse(dialog.GetForm().radialwidget, QEvent::MouseButtonPress, QPointF(250, 80));
    // Read straight after the press, with no event loop between: the sector's function has to run
    // inside the press.
    const std::vector<platform::InputRecord> input = platform::InputInjector::recordedInputs();
    if (unterminated) {
        QVERIFY(input.empty());
    } else {
        // The press of A, then its release.
        QCOMPARE(input.size(), size_t(2));
        QCOMPARE(input[0].keyboard.virtualKey, quint16(65));
        // Bit 2 of the flags tells the two records apart: clear for the press, set for the
        // release.
        QCOMPARE(input[0].keyboard.flags & 2u, 0u);
        QCOMPARE(input[1].keyboard.virtualKey, quint16(65));
        QCOMPARE(input[1].keyboard.flags & 2u, 2u);
    }
    // Either lock on its own keeps the dialog open; with neither it closes, whether or not input
    // was sent.
    QCOMPARE(dialog.isVisible(), setLocked || sectorLocked);
}

void RadialMenuTest::lockButtonsAndEscape()
{
    std::unique_ptr<DEVICEXMLDATA> root = keystrokeSectors();
    RadialDialog dialog;
    dialog.SetRadialData(root.get());
    QSignalSpy page(&dialog, &RadialDialog::ShowRadialPage);
    dialog.GetForm().BtnSetting->click();
    QCOMPARE(page.size(), 1);

    // This button shows while the set is unlocked, and clicking it locks the set. The lock is
    // written straight into the caller's record, as the next check shows.
    dialog.GetForm().BtnLock_2->click();
    QCOMPARE(root->RadialCurrent.Set[0].lock, quint8(1));
    QVERIFY(dialog.GetForm().BtnLock->isVisible());
    QVERIFY(!dialog.GetForm().BtnLock_2->isVisible());
    // Sector 0 has no lock of its own here, so the dialog stays open through the set's lock alone.
    sendMouse(dialog.GetForm().radialwidget, QEvent::MouseButtonPress, QPointF(80, 150));
    QVERIFY(dialog.isVisible());

    // Sent while the set is still locked: Escape must not get round the lock.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());

    dialog.GetForm().BtnLock->click();
    QCOMPARE(root->RadialCurrent.Set[0].lock, quint8(0));
    QVERIFY(dialog.GetForm().BtnLock_2->isVisible());
    sendMouse(dialog.GetForm().radialwidget, QEvent::MouseButtonPress, QPointF(80, 150));
    QVERIFY(!dialog.isVisible());

    // Shown again, the centre button closes it; without records a press runs nothing.
    dialog.show();
    // Hides the dialog and drops its pointer to the records, after which RadialData() is null.
    dialog.ForgetRadialData();
    QVERIFY(!dialog.isVisible());
    QVERIFY(!dialog.RadialData());
    dialog.show();
    // The two sector presses above left records behind, and they have to go before the zero count
    // can speak for the next press.
    platform::InputInjector::clearRecordedInputs();
    sendMouse(dialog.GetForm().radialwidget, QEvent::MouseButtonPress, QPointF(80, 150));
    QCOMPARE(platform::InputInjector::recordedCount(), size_t(0));
    dialog.GetForm().BtnClose->click();
    QVERIFY(!dialog.isVisible());
}

void RadialMenuTest::placedAtTheCursorAfterADrag()
{
    std::unique_ptr<DEVICEXMLDATA> root = keystrokeSectors();
    RadialDialog dialog;
    QCOMPARE(dialog.size(), QSize(400, 472));
    // The dialog is centred on the cursor: half of 400 by 472 is 200 by 236, which gives (400,
    // 164).
    QCOMPARE(dialog.pos(), QPoint(600 - 200, 400 - 236));
    QPushButton* handle = dialog.GetForm().Button_switch;
    sendMouse(handle, QEvent::MouseButtonPress, QPointF(10, 10));
    sendMouse(handle, QEvent::MouseMove, QPointF(40, 30));
    // The pointer went from (10, 10) to (40, 30) on the handle, so the dialog moves by (30, 20)
    // from (400, 164).
    QCOMPARE(dialog.pos(), QPoint(430, 184));
    sendMouse(handle, QEvent::MouseButtonRelease, QPointF(40, 30));
    // sendMouse() reports the left button as held in this move too, so it is the release before it
    // that must have ended the drag.
    sendMouse(handle, QEvent::MouseMove, QPointF(80, 80));
    QCOMPARE(dialog.pos(), QPoint(430, 184));

    // A new cursor position alone moves nothing; SetRadialData() places the dialog again, and the
    // dragged position is given up.
    RadialDialog::SetCursorPosForTesting(QPoint(301, 301));
    dialog.SetRadialData(root.get());
    QCOMPARE(dialog.pos(), QPoint(301 - 200, 301 - 236));
    SaveGrab(dialog.grab().toImage(), QStringLiteral("radial-dialog"));
}

// Returns the test as a plain QObject, so the class needs no header. Its Q_OBJECT in a .cpp file
// is why the .moc file is included below.
std::unique_ptr<QObject> NewRadialMenuTest()
{
    return std::make_unique<RadialMenuTest>();
}

#include "RadialMenuTest.moc"
