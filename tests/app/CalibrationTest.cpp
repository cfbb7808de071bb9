// The pen display's pointer corrections and display controls: the calibration overlay (its
// targets, hit boxes, tap order, values, buttons and closes), the cursor-offset dialog (its
// circle, dot and preview), the virtual-control area and its dialog, and the window's slots:
// Recalibrate, the offset switch and dialog, the display orientation, the control buttons while
// turned, Edit Virtual Control and the page's preview; each with the device removed while an
// overlay or dialog runs, and config.xml on the settings store itself.
//
// The overlays and dialogs alone for the geometry; a real MainWindow with a pen display on the
// simulated bus and scripted display adapters for the rest; dialogs answered from timers.

#include "app/DisplayList.h"
#include "app/startup/ProgramStart.h"
#include "app/window/MainWindow.h"
#include "app/window/PenDataRoute.h"
#include "app/window/form/Ui_MainWindow.h"
#include "engine/devices/DisplayTable.h"
#include "engine/devices/ScreenTables.h"
#include "engine/devices/SettingsStoreCalls.h"
#include "engine/devices/WorkAreaPreset.h"
#include "platform/Clock.h"
#include "platform/DisplayDevices.h"
#include "platform/HidEnumerator.h"
#include "platform/SimulatedHidBus.h"
#include "records/RecordText.h"
#include "settings/CXmlConfig.h"
#include "tests/app/WhenUp.h"
#include "tests/app/WindowDevices.h"
#include "tests/app/WindowTestFixture.h"
#include "tests/engine/devices/SimulatedTablets.h"
#include "tests/support/AppTestEnvironment.h"
#include "ui/mapping/CalibrationGeometry.h"
#include "ui/mapping/CursorOffset.h"
#include "ui/mapping/EditVirtualControl.h"
#include "ui/mapping/ScreenCalibrate.h"
#include "ui/mapping/VegaUISelectAreaWidget.h"
#include "ui/mapping/VirtualControlArea.h"
#include "ui/widgets/MenuCombox.h"
#include "ui/widgets/TipsToolButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDomDocument>
#include <QFile>
#include <QLabel>
#include <QMutexLocker>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QtTest>

#include <cmath>
#include <cstring>

using namespace WindowDevices;
using CalibrationGeometry::Points;
using CalibrationGeometry::Values;

// Lets the test tables carry tap lists and value sets in QVariants. The macro has to stand outside
// every namespace.
Q_DECLARE_METATYPE(Points)
Q_DECLARE_METATYPE(Values)

namespace {

// NewWindow gives this id to the second scripted adapter and a different one to the first, so the
// two monitors can be told apart by it.
const char* const kPenMonitorId = "MONITOR\\ZYL0930\\{4d36e96e-e325-11ce-bfc1-08002be10318}\\0001";
// Goes both to PlugPen and to onSelectpreferenceItem; the two have to agree, or OpenPenDisplay
// selects something other than the plugged device.
constexpr int kPenDisplay = 48;
const QByteArray kDisplayAddress = QByteArray::fromHex("0000000000d5");
// The pen display's monitor: right of a 1920 x 1080 primary.
const QRect kPenScreen(1920, 0, 2560, 1440);
// Each value differs from 1 and from the others, so restored user values cannot be mistaken for
// "none" (all 1) or for swapped fields.
const Values kUserValues{0.9f, 1.1f, 0.95f, 1.05f};

int PreferenceSaves(const SimulatedTablets::FakeStore& store)
{
    // Counts since the last clear of calls, so the numbers in a case add up from step to step.
    // OpenPenDisplay clears them once the device is selected.
    return int(store.calls.filter(QRegularExpression(QStringLiteral("^preference"))).size());
}

void SaveGrab(const QImage& image, const QString& name)
{
    // Without the variable nothing is written, and the checks on the image run all the same. The
    // folder has to exist, as QImage::save creates none.
    const QString folder = qEnvironmentVariable("STYLORA_GRAB_DIR");
    if (!folder.isEmpty())
        image.save(folder + u'/' + name + QStringLiteral(".png"));
}

bool Near(const QColor& got, const QColor& want, int tolerance = 2)
{
    // Each channel is compared alone and the limit counts as near: with tolerance 2, a wanted 59
    // accepts 57 to 61. Alpha is not looked at.
    return qAbs(got.red() - want.red()) <= tolerance && qAbs(got.green() - want.green()) <= tolerance
        && qAbs(got.blue() - want.blue()) <= tolerance;
}

// Runs visit on the device's record under the locks the window writes it with.
template <class Visit>
auto WithRecord(CTablet* tablet, Visit visit)
{
    // The tablets mutex is taken before the mapping mutex; taking them the other way round
    // elsewhere could deadlock. Both are held until visit returns, so visit should only read or
    // write fields. The device must still have its record, as the pointer is dereferenced
    // unchecked.
    std::lock_guard<std::recursive_mutex> tablets(g_TabletsMutex);
    QMutexLocker lock(&g_MappingMutex);
    return visit(*tablet->GetTabletXmlData());
}

Values StoredCalibration(CTablet* tablet)
{
    // Returns a copy made under the locks, so callers compare it after the locks are released.
    return WithRecord(tablet, [](const TABLETXMLDATA& d) { return Values{d.fKX, d.fKY, d.fXLC, d.fYLC}; });
}

void StoreCalibration(CTablet* tablet, const Values& v)
{
    // Writes the record only. No save is recorded, so preparing a case this way does not change
    // what PreferenceSaves returns.
    WithRecord(tablet, [&v](TABLETXMLDATA& d) {
        d.fKX = v.fKX;
        d.fKY = v.fKY;
        d.fXLC = v.fXLC;
        d.fYLC = v.fYLC;
    });
}

// Holds the flag and both distances together, so that one comparison shows whether an action
// changed only the part it was meant to change.
struct Offset {
    qint16 flag = 0;
    qint16 x = 0;
    qint16 y = 0;
    friend bool operator==(const Offset&, const Offset&) = default;
};

Offset StoredOffset(CTablet* tablet)
{
    return WithRecord(tablet, [](const TABLETXMLDATA& d) { return Offset{d.PenOffSet, d.PenOffSetX, d.PenOffSetY}; });
}

void StoreOffset(CTablet* tablet, const Offset& offset)
{
    WithRecord(tablet, [&offset](TABLETXMLDATA& d) {
        d.PenOffSet = offset.flag;
        d.PenOffSetX = offset.x;
        d.PenOffSetY = offset.y;
    });
}

// The device's size and the picture rectangle of its orientation 0, with a panel id and a
// stored work area.
void SetPanel(CTablet* tablet, int width, int height, const QRect& picture, int panelId, const QRect& work = {})
{
    // The size lies in the device and the rest in its record; writing both under one lock keeps a
    // reader from seeing a new size with an old picture. Orientation 0 makes PictureFiles[0] the
    // rectangle that counts. A work area left out is stored as 0, 0, 0, 0.
    WithRecord(tablet, [&](TABLETXMLDATA& d) {
        tablet->m_DeviceAttributes.Width = quint16(width);
        tablet->m_DeviceAttributes.Height = quint16(height);
        d.Orientation = 0;
        d.PictureFiles[0] = {qint16(picture.x()), qint16(picture.y()), qint16(picture.width()),
                             qint16(picture.height())};
        d.TabletPannelId = qint16(panelId);
        d.TX = qint16(work.x());
        d.TY = qint16(work.y());
        d.TW = qint16(work.width());
        d.TH = qint16(work.height());
    });
}

QRect StoredWorkArea(CTablet* tablet)
{
    return WithRecord(tablet, [](const TABLETXMLDATA& d) { return QRect(d.TX, d.TY, d.TW, d.TH); });
}

// Taps the overlay at points in its own pixels.
void Tap(ScreenCalibrate* overlay, const QList<QPoint>& points)
{
    // mouseClick delivers press and release before it returns, so callers can check the overlay's
    // state right after Tap. The points do not include the screen's place on the desktop: (170,
    // 170) is the first target on every screen.
    for (const QPoint& point : points)
        QTest::mouseClick(overlay, Qt::LeftButton, {}, point);
}

QList<QPoint> AsList(const Points& points)
{
    // Turns the fixed set of five points into the list type that Tap takes and the table columns
    // hold.
    return QList<QPoint>(points.begin(), points.end());
}

Values LastValues(const QSignalSpy& spy)
{
    // Relies on the signal's argument order: x scale, y scale, x centre, y centre. At least one
    // emission must have been recorded, as last() on an empty spy is not allowed.
    const QVariantList& args = spy.last();
    return {args[0].toFloat(), args[1].toFloat(), args[2].toFloat(), args[3].toFloat()};
}

// Single-precision values compared to the float they were computed as.
bool SameValues(const Values& got, const Values& want)
{
    // qFuzzyCompare is relative, about one part in 100000 for floats, which suits values around 1.
    // A NaN equals nothing, so a NaN result fails here as well.
    return qFuzzyCompare(got.fKX, want.fKX) && qFuzzyCompare(got.fKY, want.fKY) && qFuzzyCompare(got.fXLC, want.fXLC)
        && qFuzzyCompare(got.fYLC, want.fYLC);
}

QString Text(const Values& v)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(v.fKX).arg(v.fKY).arg(v.fXLC).arg(v.fYLC);
}

void Flush()
{
    // processEvents alone does not carry out deleteLater, so the deferred deletions are sent
    // explicitly first. The second call then handles whatever else is still posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

// Each data row gets its own init and cleanup, so no window, device or recorded call passes from
// one row to the next. The first group of cases builds overlays and dialogs directly. The second
// goes through NewWindow and OpenPenDisplay, acts on the window's controls, then reads the
// device's record and the saves recorded in m_Store. The fixture is a private base, and QObject
// stays first because moc requires it.
class CalibrationTest : public QObject, private WindowTestFixture {
    Q_OBJECT

public:
    explicit CalibrationTest(const AppTestEnvironment& env) : WindowTestFixture(env) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // The overlay and dialogs alone.
    void targetsAndHitBoxes_data();
    void targetsAndHitBoxes();
    void tapsCountInOrderInTheirBoxes_data();
    void tapsCountInOrderInTheirBoxes();
    void valuesFromTheTaps_data();
    void valuesFromTheTaps();
    void valuesOutOfRangeMeanNone_data();
    void valuesOutOfRangeMeanNone();
    void overlayButtonsAndCloses();
    void overlayLook();
    void offsetCircle_data();
    void offsetCircle();
    void offsetPreviewAndTexts();
    void virtualControlRects_data();
    void virtualControlRects();

    // In the window.
    void recalibrateStoresEachStep();
    void recalibrateNeedsThePenDisplaysMonitor();
    void calibrationAndRotateKeyInConfigXml();
    void offsetDialogRun_data();
    void offsetDialogRun();
    void offsetSwitch();
    void orientationEntries_data();
    void orientationEntries();
    void rotateDisableKey();
    void editVirtualControl_data();
    void editVirtualControl();
    void virtualControlPreview_data();
    void virtualControlPreview();
    void deviceRemovedWhileRunning_data();
    void deviceRemovedWhileRunning();
    void displayControlsTabGrab();

private:
    // The window stays owned by m_Window; the returned pointer is valid until that is reset. The
    // pen display is plugged here, but its arrival is still to be waited for with OpenPenDisplay.
    MainWindow* NewWindow(bool penMonitorNamed = true);
    // Returns null when the device does not arrive in time or does not become the current one, so
    // callers check the result before using it.
    CTablet* OpenPenDisplay(MainWindow& window);

    // A member rather than a local of each case, so cleanup can destroy it in the right order even
    // when a failed check leaves the case early.
    std::unique_ptr<MainWindow> m_Window;
};

void CalibrationTest::initTestCase()
{
    QVERIFY(SetUpWindowTests(HostHidDevices::LeftOut));
    qRegisterMetaType<Points>();
    qRegisterMetaType<Values>();
}

void CalibrationTest::init()
{
    // The store is replaced before any window exists. The recorded mode changes and pauses are
    // shared by the whole process, so leftovers would show up in the next row's counts.
    UseNewStore();
    platform::DisplayDevices::clearRecordedChanges();
    platform::Clock::clearRecordedPauses();
}

void CalibrationTest::cleanup()
{
    // The window goes first: destroying it can still end a running calibration, which writes to
    // the record and saves. Devices and scripted displays therefore have to outlast it. Flush
    // comes before DropDevices so that deferred deletions run while the devices still exist.
    m_Window.reset();
    Flush();
    DropDevices();
    DisplayList::SetScriptedAdaptersForTesting({});
    platform::DisplayDevices::setHostList({});
    platform::DisplayDevices::clearRecordedChanges();
    platform::Clock::setRecordingPauses(false);
    platform::Clock::clearRecordedPauses();
    // Taken only after the window and the devices are gone, and held to the end of the function.
    // The table is global, so it is zeroed to keep one row's monitors out of the next.
    QMutexLocker lock(&g_MappingMutex);
    std::memset(static_cast<void*>(g_DisplayTable), 0, sizeof g_DisplayTable);
}

MainWindow* CalibrationTest::NewWindow(bool penMonitorNamed)
{
    // Device and adapters are in place before the window is built, so whatever it reads during
    // construction already sees them. The second adapter lies to the right of the first, which
    // makes desktop and overlay pixels differ by 1920.
    PlugPen(kPenDisplay, kDisplayAddress, 0x70);
    DisplayList::SetScriptedAdaptersForTesting(
        {ScriptedAdapter(0, 0, 1920, 1080, "MONITOR\\ABC1234\\{x}\\0001"),
         ScriptedAdapter(kPenScreen.x(), kPenScreen.y(), kPenScreen.width(), kPenScreen.height(), kPenMonitorId)});
    m_Window = std::make_unique<MainWindow>();
    if (!penMonitorNamed) {
        // Chosen in the monitor picker, which copies no name.
        QMutexLocker lock(&g_MappingMutex);
        // Cleared after construction, so that filling the table while the window is built cannot
        // bring the name back. Only the name goes; the rest of record 0 stays valid.
        std::memset(g_DisplayTable[0].MonitorName, 0, sizeof g_DisplayTable[0].MonitorName);
    }
    return m_Window.get();
}

CTablet* CalibrationTest::OpenPenDisplay(MainWindow& window)
{
    const auto opened = [&] {
        // A device arrives in steps: first its slot, then its record, then its page. All three are
        // needed here, and the order of the tests keeps a still empty slot from being
        // dereferenced.
        return InSlot(0) && InSlot(0)->GetTabletXmlData() && window.pentabletWidgets().size() == 1;
    };
    if (!QTest::qWaitFor(opened, 10000))
        return nullptr;
    CTablet* tablet = InSlot(0);
    window.onSelectpreferenceItem(kPenDisplay, 1);
    // Drops what arrival and selection recorded, so that each case counts its saves from 0.
    m_Store.calls.clear();
    return window.currentTablet() == tablet ? tablet : nullptr;
}

// --- the overlay and dialogs alone ----------------------------------------------------------

void CalibrationTest::targetsAndHitBoxes_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QList<QPoint>>("targets");
    QTest::addColumn<QRect>("firstHitBox");

    // Targets run upper left, lower left, lower right, upper right, centre, with the corners 170
    // from the edges: 1920 - 170 = 1750 and 1080 - 170 = 910. A hit box is 120 wide and starts 60
    // before its target: 170 - 60 = 110.
    QTest::newRow("1920 x 1080 at the origin")
        << QRect(0, 0, 1920, 1080) << QList<QPoint>{{170, 170}, {170, 910}, {1750, 910}, {1750, 170}, {960, 540}}
        << QRect(110, 110, 120, 120);
    // Whole-number halves: 1001 / 2 = 500 and 701 / 2 = 350. The far corners are exact, at 1001 -
    // 170 = 831 and 701 - 170 = 531.
    QTest::newRow("odd size: the centre halved down")
        << QRect(0, 0, 1001, 701) << QList<QPoint>{{170, 170}, {170, 531}, {831, 531}, {831, 170}, {500, 350}}
        << QRect(110, 110, 120, 120);
    // The targets stay relative to the overlay, at 2560 - 170 = 2390, while the hit box includes
    // the screen's left edge: 1920 + 170 - 60 = 2030.
    QTest::newRow("right of the primary: hit boxes in desktop pixels")
        << kPenScreen << QList<QPoint>{{170, 170}, {170, 1270}, {2390, 1270}, {2390, 170}, {1280, 720}}
        << QRect(2030, 110, 120, 120);
}

void CalibrationTest::targetsAndHitBoxes()
{
    QFETCH(QRect, screen);
    QFETCH(QList<QPoint>, targets);
    QFETCH(QRect, firstHitBox);

    ScreenCalibrate overlay;
    overlay.Start(screen);
    QCOMPARE(AsList(overlay.targets()), targets);
    QCOMPARE(overlay.hitBox(0), firstHitBox);
    // The last box is derived from the centre target, so one formula covers all three screens. On
    // the first it begins at (900, 480).
    QCOMPARE(overlay.hitBox(4), QRect(screen.topLeft() + targets[4] - QPoint(60, 60), QSize(120, 120)));
    QCOMPARE(overlay.geometry(), screen);
    // The crosshair picture is 150 x 150 around its target and is placed in overlay pixels. It
    // reaches 15 beyond the hit box on each side, so a tap on its rim does not count.
    QCOMPARE(overlay.picture()->geometry(), QRect(targets[0] - QPoint(75, 75), QSize(150, 150)));
    overlay.close();
}

void CalibrationTest::tapsCountInOrderInTheirBoxes_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QList<QPoint>>("taps");
    QTest::addColumn<int>("index");

    const QRect screen(0, 0, 1920, 1080);
    // A box 120 wide from 110 covers 110 to 229. The left edge therefore counts while 230, on the
    // other side, is the first column outside.
    QTest::newRow("60 left of the first counts") << screen << QList<QPoint>{{110, 170}} << 1;
    QTest::newRow("60 right of the first does not") << screen << QList<QPoint>{{230, 170}} << 0;
    QTest::newRow("59 below the first counts") << screen << QList<QPoint>{{170, 229}} << 1;
    QTest::newRow("a later target first is ignored") << screen << QList<QPoint>{{1750, 910}, {960, 540}} << 0;
    QTest::newRow("in order") << screen << QList<QPoint>{{170, 170}, {170, 910}, {1750, 910}} << 3;
    // The second tap is tested against the second target's box only, around (170, 910), so
    // repeating the first one changes nothing.
    QTest::newRow("the first target again is not the second")
        << screen << QList<QPoint>{{170, 170}, {170, 170}} << 1;
    // The box edges once more, shifted by the screen's origin: 110 and 229 are the first and last
    // columns inside. The third box covers 2330 to 2449, so 2450 misses and the index stays at 2.
    QTest::newRow("on a screen right of the primary")
        << kPenScreen << QList<QPoint>{{110, 170}, {229, 1270}, {2450, 1270}} << 2;
}

void CalibrationTest::tapsCountInOrderInTheirBoxes()
{
    QFETCH(QRect, screen);
    QFETCH(QList<QPoint>, taps);
    QFETCH(int, index);

    ScreenCalibrate overlay;
    overlay.Start(screen);
    // Made after Start, so the emission by Start is not counted; the 0 expected below means that
    // fewer than five taps emit nothing.
    QSignalSpy values(&overlay, &ScreenCalibrate::sign_ScreenCalibrate);
    Tap(&overlay, taps);
    QCOMPARE(overlay.targetIndex(), index);
    QCOMPARE(values.count(), 0);
    QCOMPARE(overlay.retryButton()->isEnabled(), index > 0);
    QVERIFY(!overlay.okButton()->isEnabled());
    if (index > 0) {
        QCOMPARE(overlay.taps()[0], taps[0]);
        // An accepted tap moves the picture to the next target. After one tap on 1920 x 1080 that
        // is (170, 910), which puts the picture at (95, 835).
        QCOMPARE(overlay.picture()->pos(), overlay.targets()[size_t(index)] - QPoint(75, 75));
    }
    overlay.close();
}

void CalibrationTest::valuesFromTheTaps_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QList<QPoint>>("taps"); // empty: on the targets
    QTest::addColumn<Values>("values");

    const QSize full(1920, 1080);
    QTest::newRow("on the targets") << full << QList<QPoint>{} << Values{};
    // A scale is the tapped spread over the target spread, summed over both edges. Targets: 2 x
    // 1750 - 2 x 170 = 3160; taps: 2 x 1800 - 2 x 120 = 3360. The centre was hit, so its values
    // stay 1.
    QTest::newRow("corners 50 outside horizontally")
        << full << QList<QPoint>{{120, 170}, {120, 910}, {1800, 910}, {1800, 170}, {960, 540}}
        << Values{3360.0f / 3160.0f, 1.0f, 1.0f, 1.0f};
    // The centre value is the target's coordinate over the tapped one, the reverse of the scales:
    // 960 / 1000 = 0.96.
    QTest::newRow("centre tap 40 right")
        << full << QList<QPoint>{{170, 170}, {170, 910}, {1750, 910}, {1750, 170}, {1000, 540}}
        << Values{1.0f, 1.0f, 0.96f, 1.0f};
    // Vertically the taps spread 2 x 890 - 2 x 190 = 1400 against 2 x 910 - 2 x 170 = 1480, so the
    // scale is below 1. A centre tapped too high gives a value above 1.
    QTest::newRow("corners 20 inside vertically, centre 10 up")
        << full << QList<QPoint>{{170, 190}, {170, 890}, {1750, 890}, {1750, 190}, {960, 530}}
        << Values{1.0f, 1400.0f / 1480.0f, 1.0f, 540.0f / 530.0f};
    // All five targets at (170, 170): the scales divide 0 by 0.
    QTest::newRow("340 x 340: the targets coincide") << QSize(340, 340) << QList<QPoint>{} << Values{};
}

void CalibrationTest::valuesFromTheTaps()
{
    QFETCH(QSize, screen);
    QFETCH(QList<QPoint>, taps);
    QFETCH(Values, values);

    ScreenCalibrate overlay;
    // Made before Start, unlike in the tap-order cases: Start emits once and the fifth tap once,
    // hence the count of 2.
    QSignalSpy emitted(&overlay, &ScreenCalibrate::sign_ScreenCalibrate);
    overlay.Start(QRect(QPoint(0, 0), screen));
    Tap(&overlay, taps.isEmpty() ? AsList(overlay.targets()) : taps);
    QCOMPARE(emitted.count(), 2);
    const Values got = LastValues(emitted);
    QVERIFY2(SameValues(got, values), qPrintable(Text(got)));
    QVERIFY(!overlay.collecting());
    QVERIFY(overlay.okButton()->isEnabled());
    QVERIFY(overlay.retryButton()->isEnabled());
    // The tips label is disabled while taps are collected and enabled when they are complete;
    // overlayButtonsAndCloses checks the other half.
    QVERIFY(overlay.tipsLabel()->isEnabled());
    QVERIFY(overlay.picture()->isHidden());
    // Taps after the fifth are ignored.
    Tap(&overlay, {overlay.targets()[0]});
    QCOMPARE(emitted.count(), 2);
    overlay.close();
}

void CalibrationTest::valuesOutOfRangeMeanNone_data()
{
    QTest::addColumn<Points>("taps");
    QTest::addColumn<Points>("targets");
    QTest::addColumn<Values>("values");

    // Compute is called directly, because the overlay's hit boxes would never let taps this far
    // from their targets through.
    const Points targets = CalibrationGeometry::Targets(QSize(1920, 1080));
    const Points same = CalibrationGeometry::Targets(QSize(340, 340));
    QTest::newRow("0 / 0") << same << same << Values{};
    Points zeroCentre = targets;
    // The centre value divides by the tapped coordinate: 960 / 0 is infinite and is replaced by 1,
    // on both axes.
    zeroCentre[4] = QPoint(0, 0);
    QTest::newRow("centre tap on the first row and column: infinity") << zeroCentre << targets << Values{};
    // Left and right are exchanged, so the tapped x spread is 2 x 170 - 2 x 1750 = -3160 and the
    // scale -1, which is replaced by 1. The y values are not affected.
    Points mirrored = {targets[3], targets[2], targets[1], targets[0], targets[4]};
    QTest::newRow("mirrored: negative x scale") << mirrored << targets << Values{1.0f, 1.0f, 1.0f, 1.0f};
    // The x scale is (2 x 3400 + 2 x 1500) / 3160, about 3.1, and falls back to 1. The centre
    // values are exactly 960 / 480 = 2 and 540 / 270 = 2, and are kept: each value is judged on
    // its own.
    Points wide = {QPoint(-1500, 170), QPoint(-1500, 910), QPoint(3400, 910), QPoint(3400, 170), QPoint(480, 270)};
    QTest::newRow("above 2: x scale and both centres") << wide << targets << Values{1.0f, 1.0f, 2.0f, 2.0f};
    // The tapped spread is 2 x 1355 - 2 x 565 = 1580, exactly half of 3160. A scale of 0.5 still
    // lies within the range.
    Points half = {QPoint(565, 170), QPoint(565, 910), QPoint(1355, 910), QPoint(1355, 170), QPoint(960, 540)};
    QTest::newRow("0.5 stays") << half << targets << Values{0.5f, 1.0f, 1.0f, 1.0f};
}

void CalibrationTest::valuesOutOfRangeMeanNone()
{
    QFETCH(Points, taps);
    QFETCH(Points, targets);
    QFETCH(Values, values);

    const Values got = CalibrationGeometry::Compute(taps, targets);
    QVERIFY2(SameValues(got, values), qPrintable(Text(got)));
    for (float v : {got.fKX, got.fKY, got.fXLC, got.fYLC})
        QVERIFY(std::isfinite(v));
}

// Start and Retry store none, Cancel the values set before, OK nothing; a close before the
// fifth tap restores, a close after it keeps the results.
void CalibrationTest::overlayButtonsAndCloses()
{
    ScreenCalibrate overlay;
    QSignalSpy emitted(&overlay, &ScreenCalibrate::sign_ScreenCalibrate);
    // Given before Start, as these are the values that Cancel and an early close emit. Start
    // itself does not emit them.
    overlay.SetCalibration(kUserValues.fKX, kUserValues.fKY, kUserValues.fXLC, kUserValues.fYLC);
    overlay.Start(QRect(0, 0, 1920, 1080));
    QCOMPARE(emitted.count(), 1);
    QVERIFY(SameValues(LastValues(emitted), Values{}));
    QVERIFY(!overlay.tipsLabel()->isEnabled());
    QVERIFY(!overlay.retryButton()->isEnabled());

    Tap(&overlay, AsList(overlay.targets()));
    QCOMPARE(emitted.count(), 2);
    overlay.retryButton()->click();
    QCOMPARE(emitted.count(), 3);
    QVERIFY(SameValues(LastValues(emitted), Values{}));
    QCOMPARE(overlay.targetIndex(), 0);
    QVERIFY(overlay.collecting());
    QVERIFY(!overlay.okButton()->isEnabled());
    QVERIFY(overlay.picture()->isVisible());

    Tap(&overlay, AsList(overlay.targets()));
    overlay.cancelButton()->click();
    // The count so far: Start 1, fifth tap 2, RETRY 3, fifth tap again 4, CANCEL 5. Cancel
    // restores even though the second round was complete.
    QCOMPARE(emitted.count(), 5);
    QVERIFY(SameValues(LastValues(emitted), kUserValues));
    QVERIFY(!overlay.isVisible());

    // A close after two taps acts as Cancel.
    overlay.Start(QRect(0, 0, 1920, 1080));
    Tap(&overlay, {overlay.targets()[0], overlay.targets()[1]});
    emitted.clear();
    QVERIFY(overlay.close());
    QCOMPARE(emitted.count(), 1);
    // The user's values were handed over once, before the first run. Neither the results of that
    // run nor another Start replaces them.
    QVERIFY(SameValues(LastValues(emitted), kUserValues));

    // After the fifth tap a close keeps the results, as COMPLETE does.
    overlay.Start(QRect(0, 0, 1920, 1080));
    Tap(&overlay, AsList(overlay.targets()));
    // Forgets what Start and the fifth tap emitted, so the 0 below is about the close alone.
    // Nothing has to be emitted at that point, because the results went out with the fifth tap.
    emitted.clear();
    overlay.close();
    QCOMPARE(emitted.count(), 0);
    overlay.Start(QRect(0, 0, 1920, 1080));
    Tap(&overlay, AsList(overlay.targets()));
    emitted.clear();
    overlay.okButton()->click();
    QCOMPARE(emitted.count(), 0);
    QVERIFY(!overlay.isVisible());
}

void CalibrationTest::overlayLook()
{
    ScreenCalibrate overlay;
    overlay.Start(QRect(0, 0, 1920, 1080));
    QVERIFY(QTest::qWaitForWindowExposed(&overlay));
    // The first target at 170 less half the picture's size: 170 - 75 = 95.
    QCOMPARE(overlay.picture()->geometry(), QRect(95, 95, 150, 150));
    QCOMPARE(overlay.tipsLabel()->text(), QStringLiteral("Place your pen tip in the middle of the crosshairs"));
    const QImage image = overlay.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    SaveGrab(image, QStringLiteral("calibration-overlay"));
    // The corner is far from the picture and the buttons, so this pixel shows the plain
    // background.
    QVERIFY2(Near(image.pixelColor(5, 5), QColor(59, 59, 60)), qPrintable(image.pixelColor(5, 5).name()));
    // The target's crosshair is drawn where the target is.
    QVERIFY(!Near(image.pixelColor(170, 120), QColor(59, 59, 60), 10));
    // The buttons lie inside the screen, in the lower middle.
    for (QPushButton* button : {overlay.retryButton(), overlay.cancelButton(), overlay.okButton()}) {
        // The button's rectangle is mapped to the overlay first, since its own position is
        // relative to its direct parent.
        const QRect r(button->mapTo(&overlay, QPoint(0, 0)), button->size());
        QVERIFY2(overlay.rect().contains(r) && r.height() == 40, qPrintable(button->objectName()));
    }
    Tap(&overlay, AsList(overlay.targets()));
    QCOMPARE(overlay.tipsLabel()->text(),
             QStringLiteral("Calibration complete. Select COMPLETE to keep it, or RETRY to calibrate again."));
    overlay.close();
}

void CalibrationTest::offsetCircle_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QPoint>("dot");

    // The circle has its centre at (45, 45). A press 45 away is refused and one 44 away is taken,
    // so the rim itself lies outside. The dot then moves from (185, 137) by the offset: 137 - 44 =
    // 93.
    QTest::newRow("(45, 0): on the circle, nothing") << QPoint(45, 0) << QPoint(0, 0) << QPoint(185, 137);
    QTest::newRow("(45, 1): just inside") << QPoint(45, 1) << QPoint(0, -44) << QPoint(185, 93);
    QTest::newRow("the centre") << QPoint(45, 45) << QPoint(0, 0) << QPoint(185, 137);
    // (5, 5) is 40 off on both axes: 1600 + 1600 = 3200 is more than 45 x 45 = 2025. The square's
    // corners therefore do nothing.
    QTest::newRow("a corner of the square, outside") << QPoint(5, 5) << QPoint(0, 0) << QPoint(185, 137);
    // 25 x 25 + 30 x 30 = 1525 is below 2025, so the press counts. The dot goes to (185 + 25, 137
    // + 30).
    QTest::newRow("lower right inside") << QPoint(70, 75) << QPoint(25, 30) << QPoint(210, 167);
}

void CalibrationTest::offsetCircle()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, offset);
    QFETCH(QPoint, dot);

    CursorOffset dialog(nullptr);
    QCOMPARE(dialog.size(), QSize(820, 460));
    // The right button is used here and the left one in offsetDialogRun; a press with either sets
    // the point.
    QTest::mousePress(dialog.clickWidget(), Qt::RightButton, {}, press);
    // -1 is in none of the expected offsets, so a GetOffset that wrote nothing would be noticed.
    int x = -1;
    int y = -1;
    dialog.GetOffset(&x, &y);
    QCOMPARE(QPoint(x, y), offset);
    QCOMPARE(dialog.redPoint()->pos(), dot);
    // A stored offset outside the circle leaves the dot and is returned as it is.
    dialog.SetOffset(100, 0);
    QCOMPARE(dialog.redPoint()->pos(), dot);
    dialog.GetOffset(&x, &y);
    QCOMPARE(QPoint(x, y), QPoint(100, 0));
}

void CalibrationTest::offsetPreviewAndTexts()
{
    CursorOffset dialog(nullptr);
    // A place away from the desktop's origin, so that mixing up local and global coordinates would
    // change the results below.
    dialog.move(100, 50);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.SetOffset(10, -5);
    QCOMPARE(dialog.redPoint()->pos(), QPoint(195, 132));
    const QPoint previewTopLeft = dialog.previewWidget()->mapToGlobal(QPoint(0, 0));
    QCOMPARE(previewTopLeft, dialog.pos() + QPoint(497, 119));
    QCursor::setPos(previewTopLeft + QPoint(50, 60));
    // The system may move the cursor with a delay, so its position is waited for before the dialog
    // is asked to read it.
    QTRY_COMPARE(QCursor::pos(), previewTopLeft + QPoint(50, 60));
    dialog.OnShowCursorOffset();
    QVERIFY(dialog.pointerLabel()->isVisible());
    // The pointer picture stands at the cursor's place in the preview plus the offset: 50 + 10 =
    // 60 and 60 - 5 = 55.
    QCOMPARE(dialog.pointerLabel()->geometry(), QRect(60, 55, 13, 19));
    const QImage image = dialog.grab().toImage();
    SaveGrab(image, QStringLiteral("cursor-offset"));
    // One pixel outside the preview on both axes is enough to hide the pointer picture again.
    QCursor::setPos(previewTopLeft - QPoint(1, 1));
    QTRY_COMPARE(QCursor::pos(), previewTopLeft - QPoint(1, 1));
    dialog.OnShowCursorOffset();
    QVERIFY(dialog.pointerLabel()->isHidden());

    // The title fitted to its text, the help button after it.
    QCOMPARE(dialog.titleLabel()->text(), QStringLiteral("Cursor Offset"));
    // The left margin of 20, the title's fitted width and a gap of 10. The button's place
    // therefore follows a longer or shorter title.
    QCOMPARE(dialog.tipsButton()->x(), 20 + dialog.titleLabel()->width() + 10);
    dialog.reject();
}

void CalibrationTest::virtualControlRects_data()
{
    QTest::addColumn<int>("presetId");
    QTest::addColumn<QSize>("device");
    QTest::addColumn<QRect>("rect");

    const QSize frame(1000, 600);
    // Small takes a quarter of each side, Medium half, Large three quarters, all centred: (1000 -
    // 250) / 2 = 375 and (600 - 150) / 2 = 225.
    QTest::newRow("Small") << 0 << frame << QRect(375, 225, 250, 150);
    QTest::newRow("Medium") << 1 << frame << QRect(250, 150, 500, 300);
    QTest::newRow("Large") << 2 << frame << QRect(125, 75, 750, 450);
    // The corner presets have Small's size and keep 50 from the edges: y is 600 - 150 - 50 = 400,
    // and for the right corner x is 1000 - 250 - 50 = 700.
    QTest::newRow("Small-Left Corner") << 3 << frame << QRect(50, 400, 250, 150);
    QTest::newRow("Small-Right Corner") << 4 << frame << QRect(700, 400, 250, 150);
    // The sides kept as floats until the end: 1001 x 0.25 = 250.25.
    QTest::newRow("odd size, lower right") << 4 << QSize(1001, 601) << QRect(700, 400, 250, 150);
    // 1003 x 0.25 = 250.75, and (1003 - 250.75) / 2 = 376.125; both are cut down only when the
    // rectangle is made.
    QTest::newRow("odd size, centred") << 0 << QSize(1003, 603) << QRect(376, 226, 250, 150);
    // Ids outside 0 to 4 are no presets. The stored area comes back unchanged, even where its 22 +
    // 444 does not match any share of the device.
    QTest::newRow("custom id: the stored area") << 7 << frame << QRect(11, 22, 333, 444);
    QTest::newRow("negative id: the stored area") << -1 << frame << QRect(11, 22, 333, 444);
    QTest::newRow("no size") << 1 << QSize(0, 0) << QRect(0, 0, 0, 0);
}

void CalibrationTest::virtualControlRects()
{
    QFETCH(int, presetId);
    QFETCH(QSize, device);
    QFETCH(QRect, rect);

    const QRect got = VirtualControlArea::Rect(presetId, device.width(), device.height(), QRect(11, 22, 333, 444));
    QCOMPARE(got, rect);
    // On a picture of the device's aspect at twice its size... and none without a size.
    const QRect onPicture = VirtualControlArea::OnPicture(got, device.width(), device.height(),
                                                          QRect(10, 20, device.width() * 2, device.height() * 2));
    // A device without a size gives no scale to the picture, so a null rectangle is expected.
    // Otherwise the factor is 2: Small on 1000 x 600 starts at x = 10 + 2 x 375 = 760.
    if (device.isEmpty())
        QVERIFY(onPicture.isNull());
    else
        QCOMPARE(onPicture, QRect(10 + rect.x() * 2, 20 + rect.y() * 2, rect.width() * 2, rect.height() * 2));
}

// --- in the window ------------------------------------------------------------------------

void CalibrationTest::recalibrateStoresEachStep()
{
    MainWindow& window = *NewWindow();
    CTablet* tablet = OpenPenDisplay(window);
    QVERIFY(tablet);
    // Stored before the click, because Recalibrate replaces the record's values at once and Cancel
    // later has to bring these back.
    StoreCalibration(tablet, kUserValues);
    window.form()->preferences()->RecalibrateBtn->click();
    ScreenCalibrate* overlay = window.screenCalibrate();
    QVERIFY(overlay && overlay->isVisible());
    QCOMPARE(overlay->geometry(), kPenScreen);
    // Opening the overlay already writes all ones and saves them, so the pen works uncorrected
    // while the user taps.
    QVERIFY(SameValues(StoredCalibration(tablet), Values{}));
    QCOMPARE(PreferenceSaves(m_Store), 1);

    // The pen display's targets, the corners tapped 50 outside horizontally, the centre 20 right.
    Tap(overlay, {{120, 170}, {120, 1270}, {2440, 1270}, {2440, 170}, {1300, 720}});
    // On 2560 wide the targets spread 2 x 2390 - 2 x 170 = 4440 and the taps 2 x 2440 - 2 x 120 =
    // 4640. The centre value is 1280 / 1300. All five taps lie within their boxes.
    const Values result{4640.0f / 4440.0f, 1.0f, 1280.0f / 1300.0f, 1.0f};
    QVERIFY2(SameValues(StoredCalibration(tablet), result), qPrintable(Text(StoredCalibration(tablet))));
    QCOMPARE(PreferenceSaves(m_Store), 2);
    // Recalibrate while it runs only brings it forward.
    window.form()->preferences()->RecalibrateBtn->click();
    // An unchanged count shows that the second click did not start over, which would have stored
    // and saved "none" again.
    QCOMPARE(PreferenceSaves(m_Store), 2);
    overlay->cancelButton()->click();
    QVERIFY(SameValues(StoredCalibration(tablet), kUserValues));
    QCOMPARE(PreferenceSaves(m_Store), 3);
    QVERIFY(!overlay->isVisible());

    // The same overlay again; closed after two taps, the user's values come back.
    window.form()->preferences()->RecalibrateBtn->click();
    QCOMPARE(window.screenCalibrate(), overlay);
    Tap(overlay, {{170, 170}, {170, 1270}});
    QVERIFY(SameValues(StoredCalibration(tablet), Values{}));
    overlay->close();
    QVERIFY(SameValues(StoredCalibration(tablet), kUserValues));
    // The two saves since the cancel: the new start stores "none", and the close after two taps
    // restores the user's values. The taps themselves save nothing.
    QCOMPARE(PreferenceSaves(m_Store), 5);

    // Running when the window goes: ended as cancelled, saved.
    window.form()->preferences()->RecalibrateBtn->click();
    QVERIFY(SameValues(StoredCalibration(tablet), Values{}));
    // Removes the save made by the click above, so the single one counted after the reset comes
    // from the window's destruction.
    m_Store.calls.clear();
    m_Window.reset();
    QCOMPARE(PreferenceSaves(m_Store), 1);
}

void CalibrationTest::recalibrateNeedsThePenDisplaysMonitor()
{
    MainWindow& window = *NewWindow();
    CTablet* tablet = OpenPenDisplay(window);
    QVERIFY(tablet);
    StoreCalibration(tablet, kUserValues);
    {
        QMutexLocker lock(&g_MappingMutex);
        // A 0 here means that no monitor is known for the pen display. Recalibrate then does not
        // even create the overlay, and the stored values stay in force.
        g_DisplayTable[0].PenDisplayIndex = 0;
    }
    window.form()->preferences()->RecalibrateBtn->click();
    QCOMPARE(window.screenCalibrate(), nullptr);
    QVERIFY(SameValues(StoredCalibration(tablet), kUserValues));
    QCOMPARE(PreferenceSaves(m_Store), 0);
}

// On the settings store itself: the results reach the SC element, the control-buttons box the
// DisableQuickKey element.
void CalibrationTest::calibrationAndRotateKeyInConfigXml()
{
    // Without the recording store the saves go to the real one and m_Store sees none of them. Done
    // before the window is built; the next init installs a recording store again.
    SettingsStoreCalls::setForTesting(nullptr);
    MainWindow& window = *NewWindow();
    CTablet* tablet = OpenPenDisplay(window);
    QVERIFY(tablet);
    window.form()->preferences()->RecalibrateBtn->click();
    ScreenCalibrate* overlay = window.screenCalibrate();
    QVERIFY(overlay);
    Tap(overlay, {{120, 170}, {120, 1270}, {2440, 1270}, {2440, 170}, {1300, 720}});
    // OK writes nothing itself; what the file holds was saved with the fifth tap.
    overlay->okButton()->click();
    // A box signals only when its state changes. Unchecking first makes the next line a real
    // change whatever state it started in.
    window.form()->preferences()->DisplaySwitchControl->setChecked(false);
    window.form()->preferences()->DisplaySwitchControl->setChecked(true);

    QFile file(g_pXmlConfig->ConfigFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    QVERIFY(document.setContent(&file));
    // The device's record key is also the name of its element in the file, so it finds this
    // device's part.
    const QString key = RecordText(tablet->GetTabletXmlData()->key);
    const QDomNodeList devices = document.elementsByTagName(key);
    QVERIFY2(!devices.isEmpty(), qPrintable(key));
    const QDomElement device = devices.at(0).toElement();
    const QDomElement sc = device.elementsByTagName(QStringLiteral("SC")).at(0).toElement();
    QVERIFY(!sc.isNull());
    // QCOMPARE on floats is approximate, so the decimal text in the file does not have to give
    // back the very same bits.
    QCOMPARE(sc.attribute(QStringLiteral("fKX")).toFloat(), 4640.0f / 4440.0f);
    QCOMPARE(sc.attribute(QStringLiteral("fKY")).toFloat(), 1.0f);
    QCOMPARE(sc.attribute(QStringLiteral("fXLC")).toFloat(), 1280.0f / 1300.0f);
    QCOMPARE(sc.attribute(QStringLiteral("fYLC")).toFloat(), 1.0f);
    const QDomElement keys = device.elementsByTagName(QStringLiteral("DisableQuickKey")).at(0).toElement();
    QCOMPARE(keys.attribute(QStringLiteral("RotateDisableKey")), QStringLiteral("1"));
}

void CalibrationTest::offsetDialogRun_data()
{
    QTest::addColumn<Offset>("stored");
    QTest::addColumn<QPoint>("press"); // in the click square; (-1, -1) none
    QTest::addColumn<bool>("accept");
    QTest::addColumn<Offset>("result");
    QTest::addColumn<int>("saves");

    QTest::newRow("stored (100, 0) returned by OK")
        << Offset{1, 100, 0} << QPoint(-1, -1) << true << Offset{1, 100, 0} << 1;
    // The press is 44 above the centre, which gives (0, -44) and replaces the stored (7, 7) rather
    // than adding to it.
    QTest::newRow("a point, OK: the flag kept") << Offset{1, 7, 7} << QPoint(45, 1) << true << Offset{1, 0, -44} << 1;
    // (60, 50) less the centre (45, 45) gives (15, 5). Choosing a point does not switch the offset
    // on.
    QTest::newRow("flag off stays off") << Offset{0, 0, 0} << QPoint(60, 50) << true << Offset{0, 15, 5} << 1;
    QTest::newRow("a point, Cancel: all as it was") << Offset{1, -12, 30} << QPoint(45, 1) << false
                                                    << Offset{1, -12, 30} << 0;
}

void CalibrationTest::offsetDialogRun()
{
    QFETCH(Offset, stored);
    QFETCH(QPoint, press);
    QFETCH(bool, accept);
    QFETCH(Offset, result);
    QFETCH(int, saves);

    MainWindow& window = *NewWindow();
    CTablet* tablet = OpenPenDisplay(window);
    QVERIFY(tablet);
    StoreOffset(tablet, stored);
    Offset whileOpen{-1, -1, -1};
    bool previewShown = false;
    bool penDataComes = false;
    QPoint dotAtStart;
    // Has to exist before the click below, which does not return until the dialog is closed. A
    // failed check in the lambda would leave only the lambda, so it just gathers results and the
    // case compares them afterwards.
    WhenUp<CursorOffset> answer([&](CursorOffset* dialog) {
        // Read while the dialog runs: the flag is 0 then, so the stored offset is not applied to
        // the pointer, though both distances stay in the record.
        whileOpen = StoredOffset(tablet);
        // The dialog is the active window, the settings window is not: the pen data comes on.
        penDataComes = window.penDataRoute() && window.penDataRoute()->IsConnected();
        dotAtStart = dialog->redPoint()->pos();
        if (press.x() >= 0)
            QTest::mousePress(dialog->clickWidget(), Qt::LeftButton, {}, press);
        // The pen over the preview: the pointer picture stands shifted by the chosen offset.
        const QPoint previewTopLeft = dialog->previewWidget()->mapToGlobal(QPoint(0, 0));
        QCursor::setPos(previewTopLeft + QPoint(100, 100));
        // If the cursor did not get there, previewShown stays false and the case fails below.
        if (QCursor::pos() == previewTopLeft + QPoint(100, 100)) {
            // Emitted by hand in place of real pen movement. With the offset (0, -44) the pointer
            // picture then has to stand at (100, 56).
            emit window.PenMovePos();
            int x = 0;
            int y = 0;
            dialog->GetOffset(&x, &y);
            previewShown = dialog->pointerLabel()->isVisible()
                && dialog->pointerLabel()->pos() == QPoint(100 + x, 100 + y);
        }
        accept ? dialog->okButton()->click() : dialog->cancelButton()->click();
    });
    window.form()->preferences()->DisplayControlLabel3->click();
    QCOMPARE(answer.seen, 1);
    QCOMPARE(whileOpen, (Offset{0, stored.x, stored.y}));
    // (7, 7) and (-12, 30) lie inside the circle and place the dot. (100, 0) lies outside, so the
    // dot stays at its origin while the offset itself is kept.
    if (CalibrationGeometry::InClickCircle(stored.x, stored.y))
        QCOMPARE(dotAtStart, CalibrationGeometry::DotPosition(stored.x, stored.y));
    else
        QCOMPARE(dotAtStart, CalibrationGeometry::kDotOrigin);
    QVERIFY(previewShown);
    QVERIFY(penDataComes);
    // The connection lasts only as long as the dialog; once it is closed, pen data no longer comes
    // to the settings window.
    QVERIFY(!window.penDataRoute()->IsConnected());
    QCOMPARE(StoredOffset(tablet), result);
    QCOMPARE(PreferenceSaves(m_Store), saves);
}

void CalibrationTest::offsetSwitch()
{
    MainWindow& window = *NewWindow();
    CTablet* tablet = OpenPenDisplay(window);
    QVERIFY(tablet);
    StoreOffset(tablet, {0, 3, 4});
    window.form()->preferences()->PreferDisBtnCuriffset->setChecked(true);
    // The switch changes the flag alone; the distances wait in the record for the next time it is
    // turned on. Each change is saved once.
    QCOMPARE(StoredOffset(tablet), (Offset{1, 3, 4}));
    window.form()->preferences()->PreferDisBtnCuriffset->setChecked(false);
    QCOMPARE(StoredOffset(tablet), (Offset{0, 3, 4}));
    QCOMPARE(PreferenceSaves(m_Store), 2);
}

void CalibrationTest::orientationEntries_data()
{
    QTest::addColumn<bool>("named");   // record 0 names the pen display's monitor
    QTest::addColumn<bool>("refused"); // the system refuses the mode (a mode without a size)
    QTest::addColumn<int>("entry");
    QTest::addColumn<QSize>("asked");  // empty: nothing asked

    // The monitor is 2560 x 1440 in landscape. The odd entries, 1 and 3, are the portrait ones and
    // ask for width and height exchanged.
    QTest::newRow("portrait") << true << false << 1 << QSize(1440, 2560);
    QTest::newRow("landscape") << true << false << 0 << QSize(2560, 1440);
    QTest::newRow("landscape flipped") << true << false << 2 << QSize(2560, 1440);
    QTest::newRow("portrait flipped") << true << false << 3 << QSize(1440, 2560);
    QTest::newRow("no monitor name: nothing asked") << false << false << 1 << QSize();
    // QSize(0, 0) counts as valid in Qt, while the QSize() of the row above does not. That
    // separates "asked with no size" from "not asked at all".
    QTest::newRow("refused: the combo goes back") << true << true << 1 << QSize(0, 0);
}

void CalibrationTest::orientationEntries()
{
    QFETCH(bool, named);
    QFETCH(bool, refused);
    QFETCH(int, entry);
    QFETCH(QSize, asked);

    MainWindow& window = *NewWindow(named);
    QVERIFY(OpenPenDisplay(window));
    MenuCombox* combo = window.form()->preferences()->comboBox_DisplaySwitch;
    {
        // Blocked so that preparing the combo does not itself ask for a mode change.
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(2);
    }
    if (refused) {
        QMutexLocker lock(&g_MappingMutex);
        // Kept equal to the combo's entry, so going back to 2 after the refusal fits both. The
        // zero size is what gets the mode refused.
        g_DisplayTable[0].DisplayOrientation = 2;
        g_DisplayTable[0].ScreenWidth = 0;
        g_DisplayTable[0].ScreenHeight = 0;
    }
    // Cleared last, so that only what the choice below causes is left in the recordings.
    platform::DisplayDevices::clearRecordedChanges();
    platform::Clock::clearRecordedPauses();
    platform::Clock::setRecordingPauses(true);
    // The choice asks for the mode even when the entry is already current, as in the "landscape
    // flipped" row.
    combo->SetCurrentIndex(entry);
    const std::vector<platform::DisplayModeChange> changes = platform::DisplayDevices::recordedChanges();
    const std::vector<std::uint32_t> pauses = platform::Clock::recordedPauses();
    if (!asked.isValid()) {
        QVERIFY(changes.empty());
        QVERIFY(pauses.empty());
        return;
    }
    QCOMPARE(changes.size(), std::size_t(1));
    QCOMPARE(changes[0].orientation, entry);
    QCOMPARE(QSize(changes[0].width, changes[0].height), asked);
    QCOMPARE(changes[0].flags, platform::kDisplayModeChangeFlags);
    QCOMPARE(changes[0].applied, !refused);
    if (refused) {
        QVERIFY(pauses.empty());
        QCOMPARE(combo->currentIndex(), 2);
    } else {
        // One pause of 50 ms follows a change that was applied; a refused one has none.
        QCOMPARE(pauses, std::vector<std::uint32_t>{50});
        QCOMPARE(combo->currentIndex(), entry);
    }
}

void CalibrationTest::rotateDisableKey()
{
    MainWindow& window = *NewWindow();
    CTablet* tablet = OpenPenDisplay(window);
    QVERIFY(tablet);
    QCheckBox* box = window.form()->preferences()->DisplaySwitchControl;
    // Unchecked first so that checking it is a change. The save this step may cause is cleared
    // before the one that counts.
    box->setChecked(false);
    QCOMPARE(tablet->GetTabletXmlData()->RotateDisableKey, qint16(0));
    m_Store.calls.clear();
    box->setChecked(true);
    QCOMPARE(tablet->GetTabletXmlData()->RotateDisableKey, qint16(1));
    QCOMPARE(PreferenceSaves(m_Store), 1);
}

void CalibrationTest::editVirtualControl_data()
{
    QTest::addColumn<int>("storedId");
    QTest::addColumn<QSize>("device");
    QTest::addColumn<int>("choose");     // combo entry chosen; -1 none
    QTest::addColumn<bool>("accept");
    QTest::addColumn<int>("comboAtStart");
    QTest::addColumn<QRect>("preset");   // GetResult before the answer
    QTest::addColumn<QRect>("preview");  // the dialog's area on its picture
    QTest::addColumn<int>("resultId");   // TabletPannel id afterwards

    const QRect work(100, 60, 400, 240);
    // The picture is 200 wide for 1000 units, a factor of 0.2, and starts at (50, 50): 50 + 700 x
    // 0.2 = 190, 50 + 400 x 0.2 = 130, size 50 x 30.
    QTest::newRow("Small-Right Corner, confirmed") << 2 << QSize(1000, 600) << 4 << true << 2
                                                    << QRect(700, 400, 250, 150) << QRect(190, 130, 50, 30) << 4;
    QTest::newRow("Medium, confirmed") << 0 << QSize(1000, 600) << 1 << true << 0 << QRect(250, 150, 500, 300)
                                       << QRect(100, 80, 100, 60) << 1;
    // A custom id has no entry, so the combo shows -1. The stored work area is drawn instead: 50 +
    // 100 x 0.2 = 70 and 50 + 60 x 0.2 = 62. OK without a choice keeps the id.
    QTest::newRow("custom id 7: no entry, the work area") << 7 << QSize(1000, 600) << -1 << true << -1 << work
                                                          << QRect(70, 62, 80, 48) << 7;
    // The dialog previews the new choice at once, but the record keeps 3 because it is written
    // only on OK.
    QTest::newRow("cancelled") << 3 << QSize(1000, 600) << 1 << false << 3 << QRect(250, 150, 500, 300)
                               << QRect(100, 80, 100, 60) << 3;
    // With no size there is nothing to draw or mark, yet the chosen id is still stored and saved.
    QTest::newRow("no size: no area, no crash") << 1 << QSize(0, 0) << 0 << true << 1 << QRect(0, 0, 0, 0) << QRect()
                                                << 0;
}

void CalibrationTest::editVirtualControl()
{
    QFETCH(int, storedId);
    QFETCH(QSize, device);
    QFETCH(int, choose);
    QFETCH(bool, accept);
    QFETCH(int, comboAtStart);
    QFETCH(QRect, preset);
    QFETCH(QRect, preview);
    QFETCH(int, resultId);

    MainWindow& window = *NewWindow();
    CTablet* tablet = OpenPenDisplay(window);
    QVERIFY(tablet);
    const QRect work(100, 60, 400, 240);
    SetPanel(tablet, device.width(), device.height(), QRect(50, 50, 200, 120), storedId, work);
    // The pen switched to the primary: a confirmed area is marked on the pen display.
    WithRecord(tablet, [](TABLETXMLDATA& d) {
        d.bDisplaySwitched = 1;
        d.ScreenMappingId = 1;
    });
    QVERIFY(!window.workAreaWidget());
    // -2, as -1 is itself an expected index in the custom row.
    int startIndex = -2;
    QRect got;
    QRect shown;
    bool yellowShown = true;
    WhenUp<EditVirtualControl> answer([&](EditVirtualControl* dialog) {
        startIndex = dialog->comboBox()->currentIndex();
        // Called directly with the entry's text and index, as a choice in the combo's menu passes
        // them, so no popup has to be opened.
        if (choose >= 0)
            dialog->comboBox()->MenuSelectedAction(dialog->comboBox()->itemText(choose), choose);
        got = dialog->GetResult(nullptr);
        shown = dialog->previewRect();
        yellowShown = dialog->preview()->areaWidget()->isVisibleTo(dialog->preview());
        accept ? dialog->okButton()->click() : dialog->cancelButton()->click();
    });
    window.form()->preferences()->DisplaySwitchBtn->click();
    QCOMPARE(answer.seen, 1);
    QCOMPARE(startIndex, comboAtStart);
    QCOMPARE(got, preset);
    QCOMPARE(shown, preview);
    QCOMPARE(yellowShown, !preview.isEmpty());
    QCOMPARE(int(tablet->GetTabletXmlData()->TabletPannelId), resultId);
    QCOMPARE(PreferenceSaves(m_Store), accept ? 1 : 0);
    // The mark on the pen display appears only for a confirmed area that has a size.
    QCOMPARE(window.workAreaWidget() != nullptr, accept && !device.isEmpty());
    // Custom ids are left out, since they have no preset from which the work area could be
    // recomputed.
    if (accept && VirtualControlArea::IsPreset(resultId) && !device.isEmpty()) {
        // The work area recomputed for the preset, and the page's preview shows it.
        WorkArea area;
        QVERIFY(WorkAreaPreset::compute(resultId, device.width(), device.height(), 0, area));
        QCOMPARE(StoredWorkArea(tablet), QRect(area.x, area.y, area.width, area.height));
        QCOMPARE(window.form()->preferences()->DisplayUIWidget->areaWidget()->geometry(), preview);
    }
}

void CalibrationTest::virtualControlPreview_data()
{
    QTest::addColumn<QSize>("device");
    QTest::addColumn<int>("panelId");
    QTest::addColumn<QRect>("yellow"); // empty: hidden

    QTest::newRow("Medium on 1000 x 600") << QSize(1000, 600) << 1 << QRect(100, 80, 100, 60);
    // Scaled by 0.2 onto the picture at (50, 50): 50 + 50 x 0.2 = 60 and 50 + 400 x 0.2 = 130.
    QTest::newRow("Small-Left Corner") << QSize(1000, 600) << 3 << QRect(60, 130, 50, 30);
    QTest::newRow("custom: the work area") << QSize(1000, 600) << 9 << QRect(70, 62, 80, 48);
    // A single side of 0 is enough for the area to be hidden.
    QTest::newRow("no size: no area") << QSize(0, 600) << 1 << QRect();
}

void CalibrationTest::virtualControlPreview()
{
    QFETCH(QSize, device);
    QFETCH(int, panelId);
    QFETCH(QRect, yellow);

    MainWindow& window = *NewWindow();
    CTablet* tablet = OpenPenDisplay(window);
    QVERIFY(tablet);
    SetPanel(tablet, device.width(), device.height(), QRect(50, 50, 200, 120), panelId, QRect(100, 60, 400, 240));
    window.UpdateVirtualControlArea();
    VegaUISelectAreaWidget* preview = window.form()->preferences()->DisplayUIWidget;
    // The window is never shown in this case, so isVisible would be false in every row.
    // isVisibleTo asks only whether the area is hidden within its preview.
    QCOMPARE(preview->areaWidget()->isVisibleTo(preview), !yellow.isEmpty());
    if (!yellow.isEmpty())
        QCOMPARE(preview->areaWidget()->geometry(), yellow);
    QCOMPARE(preview->pictureWidget()->styleSheet(),
             QStringLiteral("QWidget{image:url(:/image/Res/DisplayTabletAlto.png);}"
                            "QWidget:!enabled{image:url(:/image/Res/DisplayTabletAlto_disabled.png);}"));
}

void CalibrationTest::deviceRemovedWhileRunning_data()
{
    QTest::addColumn<QString>("running");
    QTest::newRow("calibration overlay") << QStringLiteral("overlay");
    QTest::newRow("cursor-offset dialog") << QStringLiteral("offset");
    QTest::newRow("virtual-control dialog") << QStringLiteral("virtual");
}

// The pen display unplugged while an overlay or dialog of it runs: nothing is written back or
// saved, and nothing touches the freed device.
void CalibrationTest::deviceRemovedWhileRunning()
{
    QFETCH(QString, running);

    MainWindow& window = *NewWindow();
    CTablet* tablet = OpenPenDisplay(window);
    QVERIFY(tablet);
    const auto unplug = [this] {
        platform::SimulatedHidBus::instance().remove(m_BusPaths.back());
        // Taken off the list as well, so that the path no longer stands among the devices still to
        // be removed at cleanup.
        m_BusPaths.pop_back();
    };
    if (running == QLatin1String("overlay")) {
        window.form()->preferences()->RecalibrateBtn->click();
        ScreenCalibrate* overlay = window.screenCalibrate();
        QVERIFY(overlay);
        // Two taps leave the calibration unfinished, the state in which a close would normally
        // restore and save.
        Tap(overlay, {{170, 170}, {170, 1270}});
        // Recalibrate has already saved once; after this only saves caused by the removal can be
        // counted.
        m_Store.calls.clear();
        unplug();
        // The removal is handled in the event loop, so the slot and then the overlay are waited
        // for. The tablet pointer must not be used from here on.
        QTRY_VERIFY(!InSlot(0));
        QTRY_VERIFY(!overlay->isVisible());
        // The third target, tapped on the closed overlay: a late tap must not store anything
        // either.
        Tap(overlay, {{2390, 1270}});
    } else {
        bool closedByRemoval = false;
        const auto removeThenWait = [&](QDialog* dialog) {
            m_Store.calls.clear();
            unplug();
            // Runs a nested event loop inside the dialog's own, so the removal can be handled
            // while the dialog is still open.
            closedByRemoval = QTest::qWaitFor([&] { return !dialog->isVisible(); }, 10000);
            // Ends the dialog by hand when the removal did not, so the case fails at the check
            // below instead of hanging.
            if (!closedByRemoval)
                dialog->accept();
        };
        if (running == QLatin1String("offset")) {
            WhenUp<CursorOffset> answer([&](CursorOffset* dialog) {
                // Makes a choice of (0, -15) first, so there is something that could wrongly be
                // written back.
                QTest::mousePress(dialog->clickWidget(), Qt::LeftButton, {}, QPoint(45, 30));
                removeThenWait(dialog);
            });
            window.form()->preferences()->DisplayControlLabel3->click();
            QCOMPARE(answer.seen, 1);
        } else {
            WhenUp<EditVirtualControl> answer([&](EditVirtualControl* dialog) {
                dialog->comboBox()->MenuSelectedAction(dialog->comboBox()->itemText(4), 4);
                removeThenWait(dialog);
            });
            window.form()->preferences()->DisplaySwitchBtn->click();
            QCOMPARE(answer.seen, 1);
        }
        QVERIFY(closedByRemoval);
        QVERIFY(!InSlot(0));
    }
    // Holds for all three: closing because of the removal counts neither as OK nor as a cancel
    // that restores and saves.
    QCOMPARE(PreferenceSaves(m_Store), 0);
}

// The Display Controls tab as the user sees it, with the virtual-control preview.
void CalibrationTest::displayControlsTabGrab()
{
    MainWindow& window = *NewWindow();
    CTablet* tablet = OpenPenDisplay(window);
    QVERIFY(tablet);
    SetPanel(tablet, 1000, 600, QRect(37, 30, 171, 97), 1);
    Ui::MainWindow* ui = window.form();
    // The tab, the page and the inner tab are all brought forward; with one of them behind
    // another, the preview would not be visible in the grab.
    ui->tabWidget->setCurrentWidget(ui->tab_preferences);
    ui->preferences()->stackedWidget->setCurrentWidget(ui->preferences()->DisplayPage);
    ui->preferences()->PreferDisplayTabWidget->setCurrentIndex(ui->preferences()->PreferDisplayTabWidget->indexOf(ui->preferences()->tab3));
    window.UpdateVirtualControlArea();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    VegaUISelectAreaWidget* preview = ui->preferences()->DisplayUIWidget;
    QVERIFY(preview->isVisible());
    // Medium on a picture whose factors are 0.171 and 97 / 600: x = 37 + 42.75, y = 30 + 24.25,
    // size 85.5 x 48.5, each cut down to whole pixels.
    QCOMPARE(preview->areaWidget()->geometry(), QRect(79, 54, 85, 48));
    const QImage image = window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    SaveGrab(image, QStringLiteral("display-controls-tab"));
    // The yellow area over the picture.
    const QPoint centre = preview->mapTo(&window, preview->areaWidget()->geometry().center());
    const QColor colour = image.pixelColor(centre);
    // Hue and saturation are given as ranges, so the check accepts shades of yellow but not the
    // grey of a missing area.
    QVERIFY2(colour.hsvHue() >= 40 && colour.hsvHue() <= 55 && colour.hsvSaturation() > 150, qPrintable(colour.name()));
}

int main(int argc, char** argv)
{
    // Created before the application and destroyed after it, as locals go in reverse order. The
    // test keeps using it throughout.
    AppTestEnvironment env;
    QApplication app(argc, argv);
    CalibrationTest test(env);
    return QTest::qExec(&test, argc, argv);
}

#include "CalibrationTest.moc"
