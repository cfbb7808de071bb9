// The pen pipeline of CAction: mapping, rotation, tilt, pressure curve and hold, relative
// mode, the tip hold-back and the hand-over to the output (seen at the virtual HID driver).

#include "engine/action/ActionFlags.h"
#include "engine/action/CAction.h"
#include "engine/devices/DeviceAttributes.h"
#include "engine/action/ForegroundApp.h"
#include "engine/action/PenMapping.h"
#include "engine/action/PressureCurve.h"
#include "engine/devices/DisplayTable.h"
#include "engine/devices/ScreenTables.h"
#include "engine/devices/TabletSlots.h"
#include "records/SettingsRecords.h"
#include "records/SubDevice.h"
#include "platform/Clock.h"
#include "platform/InputInjector.h"
#include "platform/MouseSettings.h"
#include "platform/OsInfo.h"
#include "tests/penroad/VirtualOutput.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QTest>

#include <cmath>
#include <cstring>
#include <memory>

// Drives the CAction pen pipeline with hand-made pen events and compares the mapped values, the
// reports at the virtual HID driver and the recorded input with numbers worked out beforehand.
// Mapping tests call MapPenCoordinates directly and read m_Data. Tests of the whole path go
// through Road, which prepares a report and then executes it. Screen tables and mode flags are
// process-wide globals, so init() lays out one monitor and clears most of the flags before a test,
// and the screens must stand before tabletSettings() reads them.
Q_DECLARE_METATYPE(PRESSBEZIER)
Q_DECLARE_METATYPE(EVENTDATA)
Q_DECLARE_METATYPE(std::vector<std::uint8_t>)

namespace {

using Bytes = std::vector<std::uint8_t>;

// Control values on the straight line from 0 to 1, so pressure passes through almost unchanged and
// a test can expect the number it put in.
constexpr PRESSBEZIER kLinear{0.0f, 0.5f, 0.5f, 1.0f};

// One monitor in native pixels and in scaled logical ones. The ratio of the two widths is what the
// cursor offset is multiplied by; an empty logical rectangle stands for an unknown size.
struct Screen {
    QRect native;
    QRect logical;
};

// Lays out the screen tables: entry 0 the union, monitors 1.. as given.
void setScreens(const std::vector<Screen>& screens, int primary = 1, int penMonitor = 0)
{
    // The pipeline reads these tables under the same lock. A caller must therefore not already
    // hold it when calling setScreens().
    QMutexLocker lock(&g_MappingMutex);
    QRect desktop;
    QRect logicalDesktop;
    // Clears the whole table first, so a monitor from an earlier, longer layout cannot remain as a
    // valid target. The test for a missing monitor maps to entry 5 and relies on that entry being
    // empty.
    for (int i = 0; i < kScreenTableSize; ++i) {
        g_NativeScreenRects[i] = QRect();
        g_LogicalScreenRects[i] = QRect();
    }
    for (std::size_t i = 0; i < screens.size(); ++i) {
        // Shifted by one because entry 0 is the union. The list must therefore be shorter than
        // kScreenTableSize.
        g_NativeScreenRects[i + 1] = screens[i].native;
        g_LogicalScreenRects[i + 1] = screens[i].logical;
        // Uniting with a null rectangle gives the other one, so the first monitor starts the
        // desktop and an unknown logical size adds nothing. Monitors of 1920 x 1080 at 0 and 2560
        // x 1440 at 1920 give a desktop of 4480 x 1440.
        desktop = desktop.united(screens[i].native);
        logicalDesktop = logicalDesktop.united(screens[i].logical);
    }
    g_NativeScreenRects[0] = desktop;
    g_LogicalScreenRects[0] = logicalDesktop;
    g_ScreenCount = int(screens.size());
    g_PrimaryScreenIndex = primary;
    // The monitor a pen display in slot 0 belongs to; 0, the default here, names none of the
    // monitors, as these start at 1.
    g_DisplayTable[0].PenDisplayIndex = qint16(penMonitor);
}

// Native and logical size are equal, so the width ratio is 1 and scaling plays no part unless a
// test lays out other screens.
void setOneMonitor()
{
    setScreens({{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080)}});
}

// Builds the attributes of a tablet from its extent in units. The tests use type 16 for a tablet
// mapped onto a chosen monitor and type 48 for a pen display with a monitor of its own.
DEVICEATTRIBUTES device(qint16 type, quint32 maxX, quint32 maxY, quint32 maxPressure = 8191, quint16 lpi = 5080)
{
    DEVICEATTRIBUTES a{};
    // The same text as in subDevice(), so the tablet and the sub-device of a Road carry one
    // identity.
    std::strcpy(a.Mac, "M0123456789ab");
    a.TabletType = type;
    a.MaxX = maxX;
    a.MaxY = maxY;
    a.LPI = lpi;
    // The size in hundredths of an inch, rounded down: 52324 * 100 / 5080 = 1030 and 29600 * 100 /
    // 5080 = 582. The work area in the settings uses the same unit, so an area of 1030 x 582
    // covers this tablet. The resolution must not be 0.
    a.Width = quint16(maxX * 100 / lpi);
    a.Height = quint16(maxY * 100 / lpi);
    a.MaxPressure = maxPressure;
    return a;
}

DEVICEATTRIBUTES mediumTablet()
{
    return device(16, 52324, 29600);
}

// Gives both ends of the pen the same curve, so a test expects the same pressure from the tip and
// from the eraser. The tilt factor of 1 used by default leaves the tilt as reported, apart from
// the limit of 60.
void setPen(PENXMLDATA& pen, const PRESSBEZIER& curve, float tilt)
{
    pen.Pen = curve;
    pen.Erase = curve;
    pen.Tilt = tilt;
}

// Settings mapping the whole tablet (rotated frame) onto monitor 1.
std::unique_ptr<TABLETXMLDATA> tabletSettings(const DEVICEATTRIBUTES& a, int orientation = 0)
{
    auto t = std::make_unique<TABLETXMLDATA>();
    // A quarter turn swaps the sides. The work area is given in the turned frame, so for
    // orientation 1 the medium tablet has TW 582 and TH 1030; unswapped sides would no longer
    // describe the whole surface.
    const bool turned = orientation == 1 || orientation == 3;
    t->Orientation = qint16(orientation);
    t->TW = qint16(turned ? a.Height : a.Width);
    t->TH = qint16(turned ? a.Width : a.Height);
    t->ScreenMappingId = 1;
    // Read from the table at the moment of the call. The screens must be laid out before this
    // function runs, and a later setScreens() leaves the rectangle in the settings as it was.
    const QRect screen = g_NativeScreenRects[1];
    t->SX = qint16(screen.x());
    t->SY = qint16(screen.y());
    t->SW = qint16(screen.width());
    t->SH = qint16(screen.height());
    // Neutral calibration: with a scale of 1 and a centre factor of 1 the formula (x - half) / 1 +
    // half gives x back.
    t->fKX = t->fKY = t->fXLC = t->fYLC = 1.0f;
    // The slowest whole speed. The step counts in relativeMode() and penScrollSpeed() are worked
    // out for it, 76 units to a step and five times as many for the wheel.
    t->LargePen_RelativeCoordsSpeed = 1;
    t->ThinPen_RelativeCoordsSpeed = 1;
    // Both sets get the same values, so a test that changes CurrentConfig afterwards can see that
    // its own change took effect and not a default.
    for (TABLETAPPCONFIG* config : {&t->DefaultConfig, &t->CurrentConfig}) {
        setPen(config->LargePen, kLinear, 1.0f);
        setPen(config->ThinPen, kLinear, 1.0f);
        // Selects pen reports (report id 5) as output. Tests of the absolute-mouse path set it to
        // 0 in CurrentConfig.
        config->TablePC = 1;
    }
    return t;
}

// Builds a report with position, pressure and tilt but no button change. In the status values used
// here bit 0 is the tip: 0xA0 hovers, 0xA1 touches, 0xE0 and 0xE1 are the same for the eraser end,
// and 0xC0 is the pen leaving range.
EVENTDATA penEvent(quint32 x, quint32 y, quint32 pressure, quint8 status, qint8 tiltX = 0, qint8 tiltY = 0)
{
    EVENTDATA e{};
    e.Flags = EventFlag::PenData;
    e.X = x;
    e.Y = y;
    e.Pressure = pressure;
    e.Status = status;
    e.TiltX = tiltX;
    e.TiltY = tiltY;
    return e;
}

// A pen event as the decoder gives it while a button is down or just changed.
EVENTDATA buttonEvent(quint32 x, quint32 y, quint32 pressure, quint8 status, quint8 change, quint8 state)
{
    EVENTDATA e = penEvent(x, y, pressure, status);
    // Added to the pen flag and not put in its place: the event still carries a position, and the
    // button fields count as well.
    e.Flags |= EventFlag::PenButtons;
    // The change tells which buttons moved in this report, the state which are down after it. A
    // press is 1, 1, a release 1, 0, and a report while the tip stays down 0, 1 or, as some tests
    // send it, 0, 0.
    e.BtnChange = change;
    e.BtnState = state;
    return e;
}

SUBDEVICE subDevice(quint8 type)
{
    SUBDEVICE sub{};
    sub.Type = type;
    sub.bLinked = 1;
    std::strcpy(sub.Mac, "M0123456789ab");
    return sub;
}

// One pen report through preparation and execution, as the action thread runs it.
struct Road {
    // Members are initialised in the order they are declared, and the constructor builds the
    // settings from these attributes. A test that changes them later does not change the settings
    // made here.
    DEVICEATTRIBUTES attributes = mediumTablet();
    // The settings root is far too large for a stack.
    std::unique_ptr<DEVICEXMLDATA> settingsRoot = std::make_unique<DEVICEXMLDATA>();
    // Refers into the object settingsRoot owns, so it has to be declared after it.
    DEVICEXMLDATA& settings = *settingsRoot;
    SUBDEVICE sub = subDevice(16);
    CAction action;

    // Hands the tablet settings over to the settings root, which tablet() then reaches into. A
    // test must set up its screens and system version before it creates a Road.
    Road() { SetTabletData(settings, tabletSettings(attributes)); }
    TABLETXMLDATA& tablet() { return *settings.TabletData; }

    // Takes the event by value, so what the pipeline does to it stays inside the call and the
    // caller can send the same event again. Returns the prepared data, which the tests compare
    // separately from what reached the output.
    MULTIDRDATA run(EVENTDATA e, bool* skipped = nullptr)
    {
        MULTIDRDATA out{};
        bool skip = false;
        // Preparation selects the settings, maps the event and reports through skip whether it
        // could. Execution gets the same event and must be given that flag, or an event without a
        // valid position would still be sent.
        action.PrepareActionData(&out, &e, &attributes, &settings, &sub, &skip);
        action.DoDataAction(&e, &settings, &sub, skip);
        if (skipped)
            *skipped = skip;
        return out;
    }
};

// Reads a 16-bit field with the low byte first, as the reports hold it: 0xff, 0x3f gives 0x3fff =
// 16383.
quint16 u16(const Bytes& r, int at)
{
    return quint16(r[at] | (r[at + 1] << 8));
}

} // namespace

// Qt Test runs each private slot as a test, once for each row of the matching _data slot where
// there is one, and calls init() and cleanup() around every run. A new test has to be declared
// under the slots to be run at all.
class TestPenPipeline : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pressureCurve_data();
    void pressureCurve();
    void pressureTableGivesTheCurve();
    void linearCurve();

    void absoluteMapping_data();
    void absoluteMapping();
    void tilt_data();
    void tilt();
    void penDisplay_data();
    void penDisplay();
    void penDisplayCalibration_data();
    void penDisplayCalibration();
    void unmappable_data();
    void unmappable();
    void neutralFactors();
    void cursorOffset_data();
    void cursorOffset();
    void screenRatioMargins();
    void keptMappingFollowsChanges_data();
    void keptMappingFollowsChanges();

    void outputPressure_data();
    void outputPressure();
    void pressureHold();
    void relativeMode();
    void penScrollSpeed();

    void tipHeldBackUntilPressure();
    void heldBackTipReleasedFirst();
    void leavingReportGoesOutOnce();
    void leavingPenLeavesThePointer_data();
    void leavingPenLeavesThePointer();
    void tipPressArrivesBeforeItTouches();
    void oldSystemMovesByInput();
    void dragScrollTurnsMovementIntoWheel();

    void foregroundApplicationChoosesSettings();
    void keptChoiceFollowsChanges();
    void forgetSettingsRecords();

private:
    std::unique_ptr<VirtualOutput> m_Output;
};

void TestPenPipeline::init()
{
    platform::Clock::setRecordingPauses(true);
    platform::OsInfo::setForTesting(platform::OsVersion{});
    // A swapped setting on the machine running the tests could turn the expected left-button input
    // into a right-button one, so it is fixed here.
    platform::MouseSettings::setButtonsSwappedForTesting(false);
    ForegroundApp::set(QString());
    // The relative-mode state, anchor and remainders live outside CAction, so a new CAction alone
    // would go on from the last position of the test before.
    g_nRelState = RelativeState::Unused;
    g_nRelAnchorX = g_nRelAnchorY = g_nRelRemainderX = g_nRelRemainderY = 0;
    g_bOutsideArea = 0;
    g_bDragScroll = 0;
    g_bLastDragScroll = 0;
    // dragScrollTurnsMovementIntoWheel() ends with the tip still down and leaves this set, so it
    // has to be cleared for the next test.
    g_bDragScrollTouch = 0;
    setOneMonitor();
    // Made anew for every run, so the reports a test counts come from its own events.
    m_Output = std::make_unique<VirtualOutput>();
    QVERIFY(m_Output->isOpen());
}

void TestPenPipeline::cleanup()
{
    // Qt Test calls cleanup() after a failed test too, so the output is closed and the settings
    // faked in init() are given back in either case.
    m_Output.reset();
    platform::MouseSettings::clearForTesting();
    platform::OsInfo::clearForTesting();
    platform::Clock::setRecordingPauses(false);
}

// --- pressure curve --------------------------------------------------------------------

void TestPenPipeline::pressureCurve_data()
{
    QTest::addColumn<PRESSBEZIER>("curve");
    QTest::addColumn<quint32>("maxPressure");
    QTest::addColumn<quint32>("pressure");
    QTest::addColumn<int>("expected");

    // Values of the Bezier formula, worked out by hand for the presets.
    QTest::newRow("softest, low") << PressurePresets[0] << 8191u << 100u << 1204;
    QTest::newRow("softest, middle") << PressurePresets[0] << 8191u << 4095u << 7289;
    QTest::newRow("soft") << PressurePresets[1] << 8191u << 2048u << 4443;
    QTest::newRow("linear") << PressurePresets[3] << 8191u << 6000u << 6000;
    QTest::newRow("firm") << PressurePresets[5] << 8191u << 6000u << 3714;
    QTest::newRow("firmest") << PressurePresets[6] << 8191u << 4095u << 765;
    QTest::newRow("firm, at the maximum") << PressurePresets[5] << 8191u << 8191u << 8191;
    // 409 of 8191 is a fraction of about 0.0499. The curve gives no output up to its start, which
    // is why a light touch can lose its tip in outputPressure().
    QTest::newRow("at p0 gives 0") << PressurePresets[4] << 8191u << 409u << 0;
    // The output range is 8191 whatever the device reports. 4000 of 2047 is limited to the maximum
    // first and so gives the full 8191, not about 16000.
    QTest::newRow("beyond the maximum") << PressurePresets[3] << 2047u << 4000u << 8191;
    // Dividing by the maximum would fail for 0. Taken as 1, a pressure of 1 is already full
    // pressure.
    QTest::newRow("maximum 0 is taken as 1") << PressurePresets[3] << 0u << 1u << 8191;
    // With start and end both at 0.5 there is no span to spread the curve over, so the input comes
    // back unchanged.
    QTest::newRow("degenerate curve is linear") << PRESSBEZIER{0.5f, 0.5f, 0.3f, 0.5f} << 8191u << 4000u << 4000;
    // 8191 * 1024 / 2047 is 4097.5, and the expected 4097 shows that the fraction is dropped and
    // not rounded up.
    QTest::newRow("all-zero curve is linear") << PRESSBEZIER{} << 2047u << 1024u << 4097;
}

void TestPenPipeline::pressureCurve()
{
    QFETCH(PRESSBEZIER, curve);
    QFETCH(quint32, maxPressure);
    QFETCH(quint32, pressure);
    QFETCH(int, expected);
    QCOMPARE(int(PressureCurve::evaluate(curve, pressure, maxPressure)), expected);
}

void TestPenPipeline::pressureTableGivesTheCurve()
{
    // One table serves all curves and both maxima in turn, so prepare() must replace everything
    // the previous pair left behind.
    PressureCurve table;
    for (const PRESSBEZIER& curve : PressurePresets) {
        for (quint32 maxPressure : {8191u, 2047u}) {
            table.prepare(curve, maxPressure);
            // Goes ten past the maximum, because a device may report more than it announces; for
            // 2047 the values 2048 to 2057 must come out as evaluate() limits them.
            for (quint32 p = 0; p <= maxPressure + 10; ++p) {
                if (table.value(p) != PressureCurve::evaluate(curve, p, maxPressure))
                    QFAIL(qPrintable(QStringLiteral("table differs at %1 of %2").arg(p).arg(maxPressure)));
            }
        }
    }
}

void TestPenPipeline::linearCurve()
{
    // The linear curve follows 8191 * p / max to within rounding and meets it at the ends.
    for (quint32 p = 0; p <= 8191; ++p) {
        const int value = PressureCurve::evaluate(kLinear, p, 8191);
        // Allows one unit for lost fractions. The exact comparisons below hold the ends, where one
        // unit less would mean that full pressure is never reached.
        QVERIFY(std::abs(value - int(p)) <= 1);
    }
    QCOMPARE(int(PressureCurve::evaluate(kLinear, 8191, 8191)), 8191);
    QCOMPARE(int(PressureCurve::evaluate(kLinear, 0, 8191)), 0);
}

// --- mapping ---------------------------------------------------------------------------

void TestPenPipeline::absoluteMapping_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<quint32>("x");
    QTest::addColumn<quint32>("y");
    QTest::addColumn<QPointF>("screen");
    QTest::addColumn<QPoint>("report");
    QTest::addColumn<QPoint>("wintab");

    // Half of each extent: 1920 / 2 = 960 pixels, 32767 / 2 = 16383 after dropping the half, and
    // 44800 / 2 = 22400 in the wintab range.
    QTest::newRow("centre") << 0 << 26162u << 14800u << QPointF(960, 540) << QPoint(16383, 16383)
                            << QPoint(22400, 14800);
    // The full extent would land on pixel 1920, one past the monitor, so the screen position stops
    // at 1919 and 1079. The report and wintab positions do reach the end of their ranges.
    QTest::newRow("far corner") << 0 << 52324u << 29600u << QPointF(1919, 1079) << QPoint(32767, 32767)
                                << QPoint(44800, 29600);
    QTest::newRow("origin") << 0 << 0u << 0u << QPointF(0, 0) << QPoint(0, 0) << QPoint(0, 0);
    QTest::newRow("beyond the extent is the far edge") << 0 << 60000u << 40000u << QPointF(1919, 1079)
                                                       << QPoint(32767, 32767) << QPoint(44800, 29600);
    QTest::newRow("turned 1, centre") << 1 << 26162u << 14800u << QPointF(960, 540) << QPoint(16383, 16383)
                                      << QPoint(22400, 14800);
    // In orientation 1 the new x runs against the tablet's y and the new y along its x, so the
    // tablet's origin becomes the top right corner. The wintab range stays 44800 x 29600 in every
    // orientation tested.
    QTest::newRow("turned 1, origin") << 1 << 0u << 0u << QPointF(1919, 0) << QPoint(32767, 0)
                                      << QPoint(44800, 0);
    QTest::newRow("turned 2, origin") << 2 << 0u << 0u << QPointF(1919, 1079) << QPoint(32767, 32767)
                                      << QPoint(44800, 29600);
    // The position is limited to the extent before it is reversed: 60000 becomes 52324 and then 0.
    // Reversed first, it would give 52324 - 60000, a negative number.
    QTest::newRow("turned 2, beyond the extent is the near edge")
        << 2 << 60000u << 40000u << QPointF(0, 0) << QPoint(0, 0) << QPoint(0, 0);
    QTest::newRow("turned 3, centre") << 3 << 26162u << 14800u << QPointF(960, 540) << QPoint(16383, 16383)
                                      << QPoint(22400, 14800);
    // The opposite quarter turn: x follows the tablet's y and y runs against its x, which puts the
    // origin at the bottom left.
    QTest::newRow("turned 3, origin") << 3 << 0u << 0u << QPointF(0, 1079) << QPoint(0, 32767)
                                      << QPoint(0, 29600);
}

void TestPenPipeline::absoluteMapping()
{
    QFETCH(int, orientation);
    QFETCH(quint32, x);
    QFETCH(quint32, y);
    QFETCH(QPointF, screen);
    QFETCH(QPoint, report);
    QFETCH(QPoint, wintab);

    const DEVICEATTRIBUTES a = mediumTablet();
    auto t = tabletSettings(a, orientation);
    CAction action;
    // The choice of settings has to come before mapping, since MapPenCoordinates() takes the curve
    // and tilt factor from the set chosen here.
    action.SelectTabletAppConfig(t.get());
    EVENTDATA e = penEvent(x, y, 0, 0xA0);
    QVERIFY(action.MapPenCoordinates(&e, &a, t.get()));
    const MULTIDRDATA& d = action.m_Data;
    QCOMPARE(QPointF(d.screenX, d.screenY), screen);
    QCOMPARE(QPoint(int(d.reportX), int(d.reportY)), report);
    QCOMPARE(QPoint(int(d.wintabX), int(d.wintabY)), wintab);
    QCOMPARE(d.screenWidth, 1920);
    QCOMPARE(d.screenHeight, 1080);
    QCOMPARE(int(d.status), 0xA0);
}

void TestPenPipeline::tilt_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("tiltX");
    QTest::addColumn<int>("tiltY");
    QTest::addColumn<float>("factor");
    QTest::addColumn<bool>("tiltOff");
    QTest::addColumn<int>("expectedX");
    QTest::addColumn<int>("expectedY");

    QTest::newRow("as reported") << 0 << 10 << -5 << 1.0f << false << 10 << -5;
    // Tilt turns with the surface just as the position does: for orientation 1 the new x is -tiltY
    // = 5 and the new y is tiltX = 10.
    QTest::newRow("turned 1") << 1 << 10 << -5 << 1.0f << false << 5 << 10;
    QTest::newRow("turned 2") << 2 << 10 << -5 << 1.0f << false << -10 << 5;
    QTest::newRow("turned 3") << 3 << 10 << -5 << 1.0f << false << -5 << -10;
    // 64 * 2.0 = 128 does not fit a signed byte and would turn into -128, a tilt to the other
    // side. It has to be limited to 60 before it is narrowed.
    QTest::newRow("64 x 2.0 is clamped, not wrapped") << 0 << 64 << -64 << 2.0f << false << 60 << -60;
    QTest::newRow("extremes") << 0 << 127 << -128 << 1.0f << false << 60 << -60;
    // Minus -128 is 128, which a signed byte cannot hold either, so the negation must be done in a
    // wider type.
    QTest::newRow("-128 negated when turned") << 1 << 0 << -128 << 1.0f << false << 60 << 0;
    // 31 * 1.5 = 46.5 becomes 46, while 40 * 1.5 = 60 just reaches the limit.
    QTest::newRow("factor truncates") << 0 << 40 << 31 << 1.5f << false << 60 << 46;
    QTest::newRow("tilt off") << 0 << 40 << 31 << 1.5f << true << 0 << 0;
}

void TestPenPipeline::tilt()
{
    QFETCH(int, orientation);
    QFETCH(int, tiltX);
    QFETCH(int, tiltY);
    QFETCH(float, factor);
    QFETCH(bool, tiltOff);
    QFETCH(int, expectedX);
    QFETCH(int, expectedY);

    const DEVICEATTRIBUTES a = mediumTablet();
    auto t = tabletSettings(a, orientation);
    t->CurrentConfig.LargePen.Tilt = factor;
    t->LargePen_DisablePenTilt = tiltOff ? 1 : 0;
    CAction action;
    action.SelectTabletAppConfig(t.get());
    EVENTDATA e = penEvent(1000, 1000, 0, 0xA0, qint8(tiltX), qint8(tiltY));
    QVERIFY(action.MapPenCoordinates(&e, &a, t.get()));
    QCOMPARE(int(action.m_Data.tiltX), expectedX);
    QCOMPARE(int(action.m_Data.tiltY), expectedY);
}

void TestPenPipeline::penDisplay_data()
{
    QTest::addColumn<quint32>("maxX");
    QTest::addColumn<quint32>("maxY");
    QTest::addColumn<bool>("switched");
    QTest::addColumn<bool>("leftHalf"); // work area: the left half of the surface
    QTest::addColumn<double>("xFraction");
    QTest::addColumn<QPointF>("screen");
    QTest::addColumn<bool>("outside");

    // Monitor 1 is 1920 x 1080 at 0; the pen display's monitor 2 is 2560 x 1440 at 1920.
    QTest::newRow("whole surface onto its monitor") << 105000u << 59000u << false << false << 0.5
                                                     << QPointF(3200, 720) << false;
    QTest::newRow("right edge") << 105000u << 59000u << false << false << 1.0 << QPointF(4479, 720) << false;
    // 92682 squared is 8589953124, which would wrap to 18532 in 32 bits. The product of position
    // and extent therefore needs a wider type to give the middle, 1920 + 2560 / 2 = 3200.
    QTest::newRow("extent squared beyond 32 bits") << 92682u << 52000u << false << false << 0.5
                                                   << QPointF(3200, 720) << false;
    // The work area is the left 52500 units. A quarter of the surface, 26250, is the middle of
    // that area and so the middle of monitor 1, at 960.
    QTest::newRow("switched, inside its area") << 105000u << 59000u << true << true << 0.25
                                               << QPointF(960, 540) << false;
    // 78750 lies right of the area, so the whole surface counts again and the pen goes to its own
    // monitor: 1920 + 2560 * 0.75 = 3840. The flag g_bOutsideArea records that this happened.
    QTest::newRow("switched, outside goes to its own monitor") << 105000u << 59000u << true << true << 0.75
                                                               << QPointF(3840, 720) << true;
}

void TestPenPipeline::penDisplay()
{
    QFETCH(quint32, maxX);
    QFETCH(quint32, maxY);
    QFETCH(bool, switched);
    QFETCH(bool, leftHalf);
    QFETCH(double, xFraction);
    QFETCH(QPointF, screen);
    QFETCH(bool, outside);

    setScreens({{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080)},
                {QRect(1920, 0, 2560, 1440), QRect(1920, 0, 2560, 1440)}},
               1, 2);
    const DEVICEATTRIBUTES a = device(48, maxX, maxY);
    // These settings name monitor 1 as the target, yet the rows without switching expect monitor
    // 2: a pen display follows its own monitor until bDisplaySwitched is set.
    auto t = tabletSettings(a);
    t->bDisplaySwitched = switched ? 1 : 0;
    // Width is 2066 here, so the area becomes 1033, exactly half; an odd width would move the
    // border by a fraction.
    if (leftHalf)
        t->TW = qint16(a.Width / 2);
    CAction action;
    action.SelectTabletAppConfig(t.get());
    EVENTDATA e = penEvent(quint32(maxX * xFraction), maxY / 2, 0, 0xA0);
    QVERIFY(action.MapPenCoordinates(&e, &a, t.get()));
    QCOMPARE(QPointF(action.m_Data.screenX, action.m_Data.screenY), screen);
    QCOMPARE(g_bOutsideArea.load() != 0, outside);
}

void TestPenPipeline::penDisplayCalibration_data()
{
    QTest::addColumn<quint32>("x");
    QTest::addColumn<quint32>("y");
    QTest::addColumn<QPointF>("screen");

    // A pen display of 105000 x 59000 on its own monitor (2560 x 1440 at 1920), calibrated
    // with fKX 1.25, fXLC 0.75 (x > 2625 becomes (x - 52500) / 1.25 + 39375, else 0) and
    // fKY 2, fYLC 0.5 (y > 0 becomes (y - 29500) / 2 + 14750).
    QTest::newRow("at or below the threshold") << 2000u << 29500u << QPointF(1920, 360);
    // x = 0 / 1.25 + 39375, which is 0.375 of 105000 and gives 1920 + 960 = 2880. y = 29500 / 2 +
    // 14750 = 29500, the middle of the monitor.
    QTest::newRow("centre") << 52500u << 59000u << QPointF(2880, 720);
    // (80000 - 52500) / 1.25 + 39375 = 61375. The expected value is left as a fraction, since the
    // screen position is not rounded to whole pixels.
    QTest::newRow("right of the centre") << 80000u << 29500u << QPointF(1920 + 2560.0 * 61375 / 105000, 360);
}

void TestPenPipeline::penDisplayCalibration()
{
    QFETCH(quint32, x);
    QFETCH(quint32, y);
    QFETCH(QPointF, screen);

    setScreens({{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080)},
                {QRect(1920, 0, 2560, 1440), QRect(1920, 0, 2560, 1440)}},
               1, 2);
    const DEVICEATTRIBUTES a = device(48, 105000, 59000);
    auto t = tabletSettings(a);
    t->fKX = 1.25f;
    t->fXLC = 0.75f;
    t->fKY = 2.0f;
    t->fYLC = 0.5f;
    CAction action;
    action.SelectTabletAppConfig(t.get());
    EVENTDATA e = penEvent(x, y, 0, 0xA0);
    QVERIFY(action.MapPenCoordinates(&e, &a, t.get()));
    QCOMPARE(QPointF(action.m_Data.screenX, action.m_Data.screenY), screen);
}

void TestPenPipeline::unmappable_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("no settings") << "settings";
    QTest::newRow("width 0") << "width";
    QTest::newRow("extent 0") << "extent";
    QTest::newRow("work area of size 0") << "area";
    QTest::newRow("mapped monitor missing") << "monitor";
    QTest::newRow("desktop of size 0") << "desktop";
}

void TestPenPipeline::unmappable()
{
    QFETCH(QString, fault);
    Road road;
    // Refers into the settings record, so nothing may use it once the first branch below has taken
    // the record away.
    TABLETXMLDATA& t = road.tablet();
    if (fault == "settings")
        SetTabletData(road.settings, nullptr);
    else if (fault == "width")
        road.attributes.Width = 0;
    else if (fault == "extent")
        road.attributes.MaxY = 0;
    else if (fault == "area")
        t.TW = t.TH = 0;
    else if (fault == "monitor")
        t.ScreenMappingId = 5;
    else if (fault == "desktop")
        setScreens({});

    bool skipped = false;
    // A press with pressure, in the middle of the tablet: without the fault it would certainly
    // send reports, so an empty output proves that the event was skipped.
    const MULTIDRDATA out = road.run(buttonEvent(26162, 14800, 4000, 0xA1, 1, 1), &skipped);
    QVERIFY(skipped);
    QCOMPARE(out.reportX, 0u);
    QCOMPARE(out.screenX, 0.0);
    QVERIFY(m_Output->takeReports().empty()); // a skipped event sends nothing
}

void TestPenPipeline::neutralFactors()
{
    // A calibration scale of 0 and a maximum pressure of 0 give finite, in-range values.
    setScreens({{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080)}}, 1, 1);
    // A maximum pressure of 0 counts as 1, so the 300 sent below is limited to full pressure,
    // 8191.
    DEVICEATTRIBUTES a = device(48, 105000, 59000, 0);
    auto t = tabletSettings(a);
    t->fKX = 0.0f;
    t->fKY = 0.0f;
    CAction action;
    action.SelectTabletAppConfig(t.get());
    // The exact centre, where the calibration formula with a scale of 0 would compute 0 / 0. A
    // result that is not a number would spread into the screen position.
    EVENTDATA e = penEvent(52500, 29500, 300, 0xA1);
    QVERIFY(action.MapPenCoordinates(&e, &a, t.get()));
    QCOMPARE(QPointF(action.m_Data.screenX, action.m_Data.screenY), QPointF(960, 540));
    QCOMPARE(int(action.m_Data.pressure), 8191);
}

void TestPenPipeline::cursorOffset_data()
{
    QTest::addColumn<QRect>("logical");
    QTest::addColumn<bool>("onSecond");
    QTest::addColumn<QPoint>("report");

    // Monitor 1 is 1920 x 1080 at 0. 960 + 10 * f, 540 - 4 * f with f the monitor's
    // native-to-logical width ratio.
    QTest::newRow("scaled 150 %") << QRect(0, 0, 1280, 720) << false << QPoint(16639, 16201);
    // Without a logical width there is nothing to divide by and the factor is 1: 970 / 1920 *
    // 32767 = 16554 and 536 / 1080 * 32767 = 16262.
    QTest::newRow("logical size unknown") << QRect() << false << QPoint(16554, 16262);
    // Mapped onto monitor 2 (2560 x 1440 at 1920, scaled 200 %) of a 4480-pixel desktop: its
    // ratio, not monitor 1's: 3200 + 10 * 2, 720 - 4 * 2.
    QTest::newRow("the monitor under the pen") << QRect(0, 0, 1920, 1080) << true << QPoint(23551, 16201);
}

void TestPenPipeline::cursorOffset()
{
    QFETCH(QRect, logical);
    QFETCH(bool, onSecond);
    QFETCH(QPoint, report);
    std::vector<Screen> screens{{QRect(0, 0, 1920, 1080), logical}};
    if (onSecond)
        screens.push_back({QRect(1920, 0, 2560, 1440), QRect(1920, 0, 1280, 720)});
    setScreens(screens);
    const DEVICEATTRIBUTES a = mediumTablet();
    auto t = tabletSettings(a);
    if (onSecond) {
        // The settings still describe monitor 1, so the monitor number and the rectangle have to
        // be moved together. SY is 0 for both monitors.
        t->ScreenMappingId = 2;
        t->SX = 1920;
        t->SW = 2560;
        t->SH = 1440;
    }
    t->PenOffSet = 1;
    t->PenOffSetX = 10;
    t->PenOffSetY = -4;
    CAction action;
    action.SelectTabletAppConfig(t.get());
    EVENTDATA e = penEvent(26162, 14800, 0, 0xA0);
    QVERIFY(action.MapPenCoordinates(&e, &a, t.get()));
    QCOMPARE(QPoint(int(action.m_Data.reportX), int(action.m_Data.reportY)), report);
    QCOMPARE(action.m_Data.screenX, onSecond ? 3200.0 : 960.0); // the screen position keeps no offset
}

void TestPenPipeline::screenRatioMargins()
{
    // A tenth trimmed from each side: the work area starts at 5232 and is 41859 wide.
    const DEVICEATTRIBUTES a = mediumTablet();
    auto t = tabletSettings(a);
    CAction action;
    // Both margins are fractions of the surface taken from each of two opposite sides, so 0.1
    // leaves 0.8 of the width: 52324 * 0.8 = 41859 after dropping the fraction.
    action.SetScreenRatioMargins(0.1f, 0.0f);
    action.SelectTabletAppConfig(t.get());
    // The start of the trimmed area, a point in the left margin, the end of the area and the far
    // edge of the tablet. Points in a margin stay at the nearest edge of the screen and are not
    // lost.
    const std::pair<quint32, double> cases[] = {{5232, 0}, {1000, 0}, {5232 + 41859, 1919}, {52324, 1919}};
    for (const auto& [x, screenX] : cases) {
        EVENTDATA e = penEvent(x, 0, 0, 0xA0);
        QVERIFY(action.MapPenCoordinates(&e, &a, t.get()));
        QCOMPARE(action.m_Data.screenX, screenX);
    }
}

// The mapping is kept between reports and the mapping lock skipped while nothing changed:
// every kind of change must still reach the next report. The kept mapping is compared with
// a fresh CAction's, which copies everything afresh.
void TestPenPipeline::keptMappingFollowsChanges_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("work area, under the mapping lock") << 0;
    QTest::newRow("mapped monitor, under the mapping lock") << 1;
    QTest::newRow("screen tables replaced") << 2;
    QTest::newRow("device extent") << 3;
    QTest::newRow("margins") << 4;
    QTest::newRow("record rewritten in place, records forgotten") << 5;
}

void TestPenPipeline::keptMappingFollowsChanges()
{
    QFETCH(int, change);
    DEVICEATTRIBUTES a = mediumTablet();
    auto t = tabletSettings(a);
    CAction kept;
    kept.SelectTabletAppConfig(t.get());
    // Kept constant and copied before each call, because MapPenCoordinates() gets a pointer to the
    // event and may change it.
    const EVENTDATA report = penEvent(30000, 20000, 0, 0xA0);
    EVENTDATA e = report;
    QVERIFY(kept.MapPenCoordinates(&e, &a, t.get()));
    // This first call fills the kept mapping; without it the later call would have nothing old to
    // hold on to and the test would prove nothing.
    const MULTIDRDATA before = kept.m_Data;

    switch (change) {
    case 0: {
        // Writers of the mapping fields hold this lock. It is released at the end of the block,
        // before the next report is mapped.
        QMutexLocker lock(&g_MappingMutex);
        t->TW = qint16(t->TW / 2);
        break;
    }
    case 1: {
        QMutexLocker lock(&g_MappingMutex);
        t->SW = 960;
        t->ScreenMappingId = 0;
        break;
    }
    case 2:
        // setScreens() takes the mapping lock itself, so it is not held here. The settings keep
        // their old rectangle; only the tables change.
        setScreens({{QRect(0, 0, 1280, 720), QRect(0, 0, 1280, 720)}});
        break;
    case 3:
        // The extent comes with each call and not from the settings, so the kept mapping has to
        // compare it too: 52324 becomes 104648.
        a.MaxX = 2 * a.MaxX;
        break;
    case 4:
        kept.SetScreenRatioMargins(0.1f, 0.1f);
        break;
    case 5:
        // A reload writes a new record; it may take the old one's address.
        t->TX = qint16(t->TW / 4);
        // TX has to be worked out first, from the full width: 1030 / 4 = 257, then TW = 515, so
        // the area still ends inside the surface at 772.
        t->TW = qint16(t->TW / 2);
        // Here neither the address of the record nor the lock shows the change, so this call alone
        // must drop the kept mapping. It also clears the chosen set, which is why the settings are
        // selected again next.
        CAction::ForgetSettingsRecords();
        kept.SelectTabletAppConfig(t.get());
        break;
    }
    e = report;
    QVERIFY(kept.MapPenCoordinates(&e, &a, t.get()));

    CAction fresh;
    // Margins belong to the CAction and not to the settings, so the one to compare with needs the
    // same ones.
    if (change == 4)
        fresh.SetScreenRatioMargins(0.1f, 0.1f);
    fresh.SelectTabletAppConfig(t.get());
    EVENTDATA f = report;
    QVERIFY(fresh.MapPenCoordinates(&f, &a, t.get()));
    // Where the pen goes and the size of the screen it goes on.
    auto mapped = [](const MULTIDRDATA& d) {
        return QList<double>{d.screenX, d.screenY, double(d.reportX), double(d.reportY),
                             double(d.screenWidth), double(d.screenHeight)};
    };
    // Guards the test itself: if the change did not move the pen, an outdated mapping would pass
    // the next comparison as well.
    QVERIFY(mapped(before) != mapped(fresh.m_Data));
    QCOMPARE(mapped(kept.m_Data), mapped(fresh.m_Data));
}

// --- pressure and status ---------------------------------------------------------------

void TestPenPipeline::outputPressure_data()
{
    QTest::addColumn<quint32>("maxPressure");
    QTest::addColumn<quint32>("pressure");
    QTest::addColumn<int>("status");
    QTest::addColumn<PRESSBEZIER>("curve");
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<bool>("tipClickOff");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("expectedStatus");

    QTest::newRow("linear at the maximum") << 8191u << 8191u << 0xA1 << kLinear << false << false << 8191 << 0xA1;
    QTest::newRow("hovering") << 8191u << 0u << 0xA0 << kLinear << false << false << 0 << 0xA0;
    // 300 lies below the start of the curve and gives 0. A tip without pressure is no touch, so
    // bit 0 goes and 0xA1 becomes 0xA0.
    QTest::newRow("below p0 loses the tip") << 8191u << 300u << 0xA1 << PressurePresets[4] << false << false << 0
                                            << 0xA0;
    // With pressure switched off, a touch reports the device's own maximum, 2047, and not the 8191
    // of the output range.
    QTest::newRow("disabled gives the device maximum") << 2047u << 100u << 0xA1 << kLinear << true << false << 2047
                                                       << 0xA1;
    // Switching off the tip click takes away the pressure together with the tip bit, so the pen
    // goes on hovering while pressed.
    QTest::newRow("tip click off") << 8191u << 5000u << 0xA1 << kLinear << false << true << 0 << 0xA0;
    QTest::newRow("eraser end") << 8191u << 8191u << 0xE1 << kLinear << false << false << 8191 << 0xE1;
    // Leaving range must survive the status handling: turned into 0xA0 it would look like a
    // hovering pen.
    QTest::newRow("leaving keeps 0xC0") << 8191u << 0u << 0xC0 << kLinear << false << false << 0 << 0xC0;
}

void TestPenPipeline::outputPressure()
{
    QFETCH(quint32, maxPressure);
    QFETCH(quint32, pressure);
    QFETCH(int, status);
    QFETCH(PRESSBEZIER, curve);
    QFETCH(bool, disabled);
    QFETCH(bool, tipClickOff);
    QFETCH(int, expected);
    QFETCH(int, expectedStatus);

    const DEVICEATTRIBUTES a = device(16, 52324, 29600, maxPressure);
    auto t = tabletSettings(a);
    setPen(t->CurrentConfig.LargePen, curve, 1.0f);
    t->DisablePressure = disabled ? 1 : 0;
    t->LargePen_DisableTipClick = tipClickOff ? 1 : 0;
    CAction action;
    action.SelectTabletAppConfig(t.get());
    EVENTDATA e = penEvent(1000, 1000, pressure, quint8(status));
    QVERIFY(action.MapPenCoordinates(&e, &a, t.get()));
    QCOMPARE(int(action.m_Data.pressure), expected);
    QCOMPARE(int(action.m_Data.status), expectedStatus);
}

void TestPenPipeline::pressureHold()
{
    const DEVICEATTRIBUTES a = mediumTablet();
    auto t = tabletSettings(a);
    CAction action;
    action.SelectTabletAppConfig(t.get());
    // Sends one report with the tip bit matching the pressure and returns the pressure that comes
    // out, so the lines below read as a sequence. They depend on each other and on using the same
    // CAction.
    auto pressureOf = [&](quint32 p) {
        EVENTDATA e = penEvent(1000, 1000, p, p ? 0xA1 : 0xA0);
        action.MapPenCoordinates(&e, &a, t.get());
        return int(action.m_Data.pressure);
    };

    QCOMPARE(pressureOf(0), 0);
    QCOMPARE(int(action.m_nHeldPressure), 4095); // half the maximum
    g_bPressureHold = 1;
    // While the hold is on, a touching pen gives the held value whatever it presses, but a lifted
    // pen still gives 0, so strokes can end.
    QCOMPARE(pressureOf(6000), 4095);
    QCOMPARE(pressureOf(0), 0);
    QCOMPARE(int(action.m_nHeldPressure), 4095); // kept while the hold is on
    g_bPressureHold = 0;
    // With the hold off, the pressure passes through and is remembered; the next hold then uses
    // 8191 and no longer the starting 4095.
    QCOMPARE(pressureOf(8191), 8191);
    g_bPressureHold = 1;
    QCOMPARE(pressureOf(100), 8191);
    // init() does not touch this flag, so the test has to switch it off itself.
    g_bPressureHold = 0;
}

void TestPenPipeline::relativeMode()
{
    Road road;
    road.tablet().LargePen_RelativeCoords = 1;
    struct Step {
        quint32 x;
        quint8 status;
        quint8 tipChange;
        int relX;
        int state;
    };
    // The first report sets the anchor; 75 units give no step, 76 one; the touch-down after
    // hovering moves nothing; leaving range resets.
    const Step steps[] = {
        {10000, 0xA0, 0, 0, RelativeState::Reset},    {10075, 0xA0, 0, 0, RelativeState::Hovering},
        {10076, 0xA0, 0, 1, RelativeState::Hovering}, {10276, 0xA1, 1, 0, RelativeState::TipDown},
        {10476, 0xA1, 0, 2, RelativeState::TipDown},  {10476, 0xC0, 1, 0, RelativeState::LeftRange},
        {20000, 0xA0, 0, 0, RelativeState::Reset},
    };
    for (const Step& step : steps) {
        const bool tip = step.status & 1;
        // A report with the tip down or just changed carries button fields, as the decoder gives
        // it; the others are plain pen events.
        const EVENTDATA e = step.tipChange || tip
            ? buttonEvent(step.x, 5000, tip ? 4000 : 0, step.status, step.tipChange, tip ? 1 : 0)
            : penEvent(step.x, 5000, 0, step.status);
        const MULTIDRDATA out = road.run(e);
        QCOMPARE(int(out.relX), step.relX);
        QCOMPARE(int(out.relY), 0);
        QCOMPARE(g_nRelState.load(), step.state);
        QCOMPARE(out.reportX, 0u); // no absolute position in relative mode
        QCOMPARE(g_bPenInRange.load(), quint8(0));
    }
    // Each report went out as one relative report (the leaving one included); the one
    // with a step carries it, the touch-down carries the button.
    const std::vector<Bytes> reports = m_Output->takeReports();
    QCOMPARE(reports.size(), std::size_t(8)); // the touch-down adds its arrival report
    // A relative report holds the id 4, the buttons, the steps across and down, and the wheel.
    // This one belongs to the third event, the first to complete a step.
    QCOMPARE(reports[2], (Bytes{0x04, 0x00, 0x01, 0x00, 0x00}));
    // The touch-down is sent twice, first without the button and then with it, so from here on the
    // report index is one ahead of the step index.
    QCOMPARE(reports[3], (Bytes{0x04, 0x00, 0x00, 0x00, 0x00}));
    QCOMPARE(reports[4], (Bytes{0x04, 0x01, 0x00, 0x00, 0x00}));
    QCOMPARE(reports[5], (Bytes{0x04, 0x01, 0x02, 0x00, 0x00}));
}

void TestPenPipeline::penScrollSpeed()
{
    // Pen scroll turns movement into wheel steps at a fifth of the speed: 19 * 20 units make
    // one step.
    Road road;
    // Set before the first report, which lays down the anchor at 5000 that the distances 379 and
    // 380 are measured from.
    g_bPenScroll = 1;
    road.run(penEvent(10000, 5000, 0, 0xA0));
    MULTIDRDATA out = road.run(penEvent(10000, 5000 + 379, 0, 0xA0));
    QCOMPARE(int(out.relY), 0);
    // Still measured from the anchor, as the 379 units before gave no step: 5 * 76 = 380.
    out = road.run(penEvent(10000, 5000 + 380, 0, 0xA0));
    QCOMPARE(int(out.relY), 1);
    // Not among the flags init() clears, so it is put back here.
    g_bPenScroll = 0;
    const std::vector<Bytes> reports = m_Output->takeReports();
    QCOMPARE(reports.size(), std::size_t(3));
    QCOMPARE(reports.back(), (Bytes{0x04, 0x00, 0x00, 0x00, 0x01})); // wheel only
}

// --- tip hold-back and output ----------------------------------------------------------

void TestPenPipeline::tipHeldBackUntilPressure()
{
    Road road;
    road.run(penEvent(26162, 14800, 0, 0xA0));
    // The tip bit comes with pressure 0. The press is taken out of the prepared data and
    // remembered in m_bTipHeldBack, so no application sees a click without pressure.
    MULTIDRDATA out = road.run(buttonEvent(26162, 14800, 0, 0xA1, 1, 1));
    QCOMPARE(int(out.buttonChange), 0);
    QCOMPARE(int(out.status), 0xA0);
    QVERIFY(road.action.m_bTipHeldBack);
    // This event itself announces no change. The press in the result is the one held back earlier,
    // handed on with the first real pressure.
    out = road.run(buttonEvent(26162, 14800, 2000, 0xA1, 0, 0));
    QCOMPARE(int(out.buttonChange), 1);
    QCOMPARE(int(out.buttonState), 1);
    QVERIFY(!road.action.m_bTipHeldBack);

    const std::vector<Bytes> reports = m_Output->takeReports();
    // Three events give four reports, because the touch goes out as an arrival followed by the
    // contact.
    QCOMPARE(reports.size(), std::size_t(4));
    for (const Bytes& r : reports) {
        QCOMPARE(r.size(), std::size_t(10));
        QCOMPARE(int(r[0]), 5);
        // x stays at the middle of 0 to 32767 in all reports: holding back the tip must not
        // disturb the position.
        QCOMPARE(u16(r, 2), quint16(16383));
    }
    QCOMPARE(int(reports[1][1]), 0x10); // held back: in range, no tip
    QCOMPARE(int(reports[2][1]), 0x10); // the pen arrives...
    QCOMPARE(u16(reports[2], 6), quint16(0));
    QCOMPARE(int(reports[3][1]), 0x11); // ...then touches with its pressure
    QCOMPARE(u16(reports[3], 6), quint16(2000));
}

void TestPenPipeline::heldBackTipReleasedFirst()
{
    Road road;
    road.run(buttonEvent(1000, 1000, 0, 0xA1, 1, 1));
    QVERIFY(road.action.m_bTipHeldBack);
    // The release ends a press that was never passed on, so it has to be dropped as well; sent
    // alone it would be a button going up without having gone down.
    const MULTIDRDATA out = road.run(buttonEvent(1000, 1000, 0, 0xA0, 1, 0));
    QCOMPARE(int(out.buttonChange), 0);
    QVERIFY(!road.action.m_bTipHeldBack);
    for (const Bytes& r : m_Output->takeReports())
        QCOMPARE(int(r[1]) & 0x01, 0); // the tip never went down
}

void TestPenPipeline::leavingReportGoesOutOnce()
{
    Road road;
    road.run(penEvent(1000, 1000, 0, 0xA0));
    road.run(penEvent(0, 0, 0, 0xC0));
    // The second leaving report in a row is swallowed, so four events give three reports. Coming
    // back into range afterwards must be reported again.
    road.run(penEvent(0, 0, 0, 0xC0));
    road.run(penEvent(1000, 1000, 0, 0xA0));
    const std::vector<Bytes> reports = m_Output->takeReports();
    QCOMPARE(reports.size(), std::size_t(3));
    QCOMPARE(int(reports[1][1]), 0x00); // out of range
    QCOMPARE(int(reports[2][1]), 0x10);
}

void TestPenPipeline::leavingPenLeavesThePointer_data()
{
    QTest::addColumn<bool>("tabletPc");
    QTest::addColumn<QList<EVENTDATA>>("events");
    QTest::addColumn<Bytes>("last"); // the last report the virtual device delivered

    // The pen in the middle of the monitor, and in its bottom right corner.
    const EVENTDATA middle = penEvent(26162, 14800, 0, 0xA0);
    // Absolute-mouse report: id 9, buttons, x, y and pressure, each number with its low byte
    // first. 0xff, 0x3f is 16383, the middle; the corner in a later row is 32767, 0xff, 0x7f.
    const Bytes pointerInTheMiddle{0x09, 0x00, 0xff, 0x3f, 0xff, 0x3f, 0x00, 0x00};
    QTest::newRow("leaving report at 0, 0") << false << QList<EVENTDATA>{middle, penEvent(0, 0, 0, 0xC0)}
                                            << pointerInTheMiddle;
    QTest::newRow("leaving report with the last position")
        << false << QList<EVENTDATA>{middle, penEvent(26162, 14800, 0, 0xC0)} << pointerInTheMiddle;
    QTest::newRow("eraser end leaves")
        << false << QList<EVENTDATA>{middle, penEvent(52324, 29600, 0, 0xE0), penEvent(0, 0, 0, 0xC0)}
        << Bytes{0x09, 0x00, 0xff, 0x7f, 0xff, 0x7f, 0x00, 0x00};
    // The release has to go out, but the leaving report's 0, 0 would drop whatever is being
    // dragged in the screen's corner, so the last position in range is used.
    QTest::newRow("tip lifted by the leaving report: the button goes up where the pen was")
        << false
        << QList<EVENTDATA>{middle, buttonEvent(26162, 14800, 3000, 0xA1, 1, 1), buttonEvent(0, 0, 0, 0xC0, 1, 0)}
        << pointerInTheMiddle;
    // With no earlier position to fall back on, the pointer goes where the report says.
    QTest::newRow("never in range: the report's own position")
        << false << QList<EVENTDATA>{penEvent(0, 0, 0, 0xC0)} << Bytes{0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    // A pen report can say that the pen is out of range, so its position does not hold the pointer
    // and need not be replaced.
    QTest::newRow("pen reports: out of range at the report's own position")
        << true << QList<EVENTDATA>{middle, penEvent(0, 0, 0, 0xC0)}
        << Bytes{0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
}

void TestPenPipeline::leavingPenLeavesThePointer()
{
    QFETCH(bool, tabletPc);
    QFETCH(QList<EVENTDATA>, events);
    QFETCH(Bytes, last);
    Road road;
    // Decides between the two kinds of output: report 5 when set, report 9 when not.
    road.tablet().CurrentConfig.TablePC = tabletPc ? 1 : 0;
    for (const EVENTDATA& event : std::as_const(events))
        road.run(event);
    const std::vector<Bytes> reports = m_Output->takeReports();
    QVERIFY(!reports.empty());
    // Only the final report counts here, since that is where the pointer is left once the pen has
    // gone.
    QCOMPARE(reports.back(), last);
}

void TestPenPipeline::tipPressArrivesBeforeItTouches()
{
    // Without TablePC the pointer moves by absolute-mouse reports: the arrival carries no
    // button, the touch button 1.
    Road road;
    road.tablet().CurrentConfig.TablePC = 0;
    road.run(buttonEvent(26162, 14800, 3000, 0xA1, 1, 1));
    const std::vector<Bytes> reports = m_Output->takeReports();
    // One event, two reports: the pointer is at the place before the button goes down, so the
    // click lands there and not at the old position.
    QCOMPARE(reports.size(), std::size_t(2));
    QCOMPARE(reports[0], (Bytes{0x09, 0x00, 0xff, 0x3f, 0xff, 0x3f, 0x00, 0x00}));
    // The pressure in the last two bytes is 0x0bb8 = 3000, unchanged by the linear curve.
    QCOMPARE(reports[1], (Bytes{0x09, 0x01, 0xff, 0x3f, 0xff, 0x3f, 0xb8, 0x0b}));
}

void TestPenPipeline::oldSystemMovesByInput()
{
    // A system version below 7.2 without TablePC: the pointer moves by SendInput alone.
    platform::OsInfo::setForTesting(platform::OsVersion{false, 6, 1, 7601});
    Road road;
    QVERIFY(road.action.m_bOldWindows);
    road.tablet().CurrentConfig.TablePC = 0;
    road.run(penEvent(26162, 14800, 0, 0xA0));
    road.run(buttonEvent(26162, 14800, 3000, 0xA1, 1, 1));
    QVERIFY(m_Output->takeReports().empty());
    const std::vector<platform::InputRecord> inputs = platform::InputInjector::recordedInputs();
    // One input for each event: the hover moves the pointer, and the press at the same place sends
    // the button without a second move.
    QCOMPARE(inputs.size(), std::size_t(2));
    QCOMPARE(inputs[0].mouse.flags, quint32(platform::MouseEventMove | platform::MouseEventAbsolute));
    // Absolute input runs from 0 to 65535 across the screen, so the middle is 32767, about twice
    // the 16383 of a HID report.
    QCOMPARE(inputs[0].mouse.dx, 32767);
    QCOMPARE(inputs[0].mouse.dy, 32767);
    QCOMPARE(inputs[1].mouse.flags, quint32(platform::MouseEventLeftDown | platform::MouseEventAbsolute));

    // Leaving range moves nothing: the leaving report lifting the tip releases the button
    // (no move), one after hovering sends nothing.
    platform::InputInjector::clearRecordedInputs();
    road.run(buttonEvent(0, 0, 0, 0xC0, 1, 0));
    road.run(penEvent(26162, 14800, 0, 0xA0));
    road.run(penEvent(0, 0, 0, 0xC0));
    const std::vector<platform::InputRecord> leaving = platform::InputInjector::recordedInputs();
    // Three events, two inputs: the button going up and the hover's move. The last leaving report
    // adds none, as there is no button to release.
    QCOMPARE(leaving.size(), std::size_t(2));
    QCOMPARE(leaving[0].mouse.flags, quint32(platform::MouseEventLeftUp | platform::MouseEventAbsolute));
    QCOMPARE(leaving[1].mouse.flags, quint32(platform::MouseEventMove | platform::MouseEventAbsolute));
}

void TestPenPipeline::dragScrollTurnsMovementIntoWheel()
{
    // While drag-scroll is held no pen report goes out: the pointer is moved once to the pen,
    // and dragging with the tip down scrolls (+5 pixels across, -12 down).
    Road road;
    g_bDragScroll = 1;
    road.run(penEvent(26162, 14800, 0, 0xA0));
    road.run(buttonEvent(26162, 14800, 3000, 0xA1, 1, 1));
    // 137 units are 137 * 1920 / 52324 = 5 pixels across, and 329 units are 329 * 1080 / 29600 =
    // 12 pixels up.
    road.run(buttonEvent(26162 + 137, 14800 - 329, 3000, 0xA1, 0, 0));
    g_bDragScroll = 0;
    QVERIFY(m_Output->takeReports().empty());
    const std::vector<platform::InputRecord> inputs = platform::InputInjector::recordedInputs();
    // One move from the hover, none from the touch, which just starts the drag, and two wheel
    // inputs from the movement, one for each axis.
    QCOMPARE(inputs.size(), std::size_t(3));
    QCOMPARE(inputs[0].mouse.flags, quint32(platform::MouseEventMove | platform::MouseEventAbsolute));
    QCOMPARE(inputs[1].mouse.flags, quint32(platform::MouseEventHWheel));
    // The horizontal wheel runs against the movement and six times as far, 5 * -6 = -30, while the
    // vertical one below takes the -12 pixels as they are.
    QCOMPARE(qint32(inputs[1].mouse.mouseData), -30);
    QCOMPARE(inputs[2].mouse.flags, quint32(platform::MouseEventWheel));
    QCOMPARE(qint32(inputs[2].mouse.mouseData), -12);
    QVERIFY(g_bDragScrollTouch);
}

// --- settings --------------------------------------------------------------------------

void TestPenPipeline::foregroundApplicationChoosesSettings()
{
    Road road;
    auto krita = std::make_unique<TABLETAPPCONFIG>();
    road.tablet().CurrentConfig.path[0] = '\0';
    *krita = road.tablet().CurrentConfig;
    SetRecordText(krita->path, "C:/Apps/Krita.exe");
    // Taken before the record is moved away. AddAppConfig() gets the ownership, and the pointer
    // stays usable for comparison because the object itself does not move.
    TABLETAPPCONFIG* kritaConfig = krita.get();
    AddAppConfig(road.tablet(), std::move(krita));

    ForegroundApp::set(QStringLiteral("C:/Apps/Krita.exe"));
    road.action.SelectTabletAppConfig(&road.tablet());
    QCOMPARE(road.action.m_pCurTabletAppConfig, kritaConfig);

    // No record has this path, so the choice falls back to the tablet's current set.
    ForegroundApp::set(QStringLiteral("C:/Apps/Other.exe"));
    road.action.SelectTabletAppConfig(&road.tablet());
    QCOMPARE(road.action.m_pCurTabletAppConfig, &road.tablet().CurrentConfig);

    // The settings window in front: the application chosen in its bar.
    ForegroundApp::set(QCoreApplication::applicationFilePath());
    // While the settings window is in front, its own path says nothing about the application being
    // edited, so the name set here is used instead.
    road.action.SetCurrentAppName(QStringLiteral("C:/Apps/Krita.exe"));
    road.action.SelectTabletAppConfig(&road.tablet());
    QCOMPARE(road.action.m_pCurTabletAppConfig, kritaConfig);

    road.action.SelectTabletAppConfig(nullptr); // keeps the choice
    QCOMPARE(road.action.m_pCurTabletAppConfig, kritaConfig);
}

namespace {

// A per-application record of path, a copy of the current set.
TABLETAPPCONFIG* addApp(TABLETXMLDATA& tablet, const char* path)
{
    auto config = std::make_unique<TABLETAPPCONFIG>();
    *config = tablet.CurrentConfig;
    SetRecordText(config->path, path);
    TABLETAPPCONFIG* added = config.get();
    AddAppConfig(tablet, std::move(config));
    return added;
}

} // namespace

// The choice is kept from report to report and made afresh when the records are replaced,
// when another application is chosen in the settings window, and for another tablet.
void TestPenPipeline::keptChoiceFollowsChanges()
{
    Road road;
    const char* kKrita = "C:/Apps/Krita.exe";
    TABLETAPPCONFIG* krita = addApp(road.tablet(), kKrita);
    ForegroundApp::set(QString::fromLatin1(kKrita));
    // The choice is kept per tablet slot, so the slot is fixed here before the first selection and
    // changed further down.
    road.action.m_TabletIndex = 0;
    road.action.SelectTabletAppConfig(&road.tablet());
    QCOMPARE(road.action.m_pCurTabletAppConfig, krita);

    // The loader replaces the record (the old one still alive while the new one is made).
    std::unique_ptr<TABLETAPPCONFIG> replaced;
    {
        // Held for the whole exchange, so no selection can happen between forgetting the old
        // record and adding the new one.
        QMutexLocker lock(&g_TabletsMutex);
        // Comes before the record is taken out, so no CAction keeps a pointer to a record that no
        // longer belongs to the tablet.
        CAction::ForgetSettingsRecords();
        // Keeping the old record alive makes sure the new one gets another address; otherwise an
        // outdated pointer could compare equal by chance.
        replaced = TakeAppConfig(road.tablet(), QString::fromLatin1(kKrita));
        krita = addApp(road.tablet(), kKrita);
    }
    // Runs a whole report and does not select explicitly, which shows that preparation makes the
    // choice again by itself.
    road.run(penEvent(1000, 1000, 0, 0xA0));
    QCOMPARE(road.action.m_pCurTabletAppConfig, krita);

    // Another tablet in the same slot, then in a slot of its own, then the first again.
    auto other = tabletSettings(road.attributes);
    TABLETAPPCONFIG* otherKrita = addApp(*other, kKrita);
    // Slot and application are the same as before and only the tablet differs, so a choice kept by
    // slot alone would return the first tablet's record.
    road.action.SelectTabletAppConfig(other.get());
    QCOMPARE(road.action.m_pCurTabletAppConfig, otherKrita);
    road.action.m_TabletIndex = 1;
    road.action.SelectTabletAppConfig(other.get());
    QCOMPARE(road.action.m_pCurTabletAppConfig, otherKrita);
    road.action.m_TabletIndex = 0;
    road.action.SelectTabletAppConfig(&road.tablet());
    QCOMPARE(road.action.m_pCurTabletAppConfig, krita);

    // The settings window in front: each application chosen in its bar counts at once.
    ForegroundApp::set(QCoreApplication::applicationFilePath());
    road.action.SetCurrentAppName(QString::fromLatin1(kKrita));
    road.action.SelectTabletAppConfig(&road.tablet());
    QCOMPARE(road.action.m_pCurTabletAppConfig, krita);
    // The foreground application has not changed, so a new name alone must be enough to drop the
    // kept choice.
    road.action.SetCurrentAppName(QStringLiteral("C:/Apps/Other.exe"));
    road.action.SelectTabletAppConfig(&road.tablet());
    QCOMPARE(road.action.m_pCurTabletAppConfig, &road.tablet().CurrentConfig);
    ForegroundApp::set(QString());
}

void TestPenPipeline::forgetSettingsRecords()
{
    Road road;
    CAction other;
    road.run(buttonEvent(1000, 1000, 3000, 0xA1, 1, 1));
    other.SelectTabletAppConfig(&road.tablet());
    // Set by hand, so that the check for a cleared key pointer below has something to clear.
    other.m_pCurTabletKeyAppConfig = other.m_pCurTabletAppConfig;
    QVERIFY(road.action.m_pCurTabletAppConfig);

    // A static call that reaches every living CAction, also the one that has handled no event. It
    // must be made before records are destroyed, as the instances hold plain pointers to them.
    CAction::ForgetSettingsRecords();
    for (CAction* action : {&road.action, &other}) {
        QVERIFY(!action->m_pCurTabletAppConfig);
        QVERIFY(!action->m_pCurTabletKeyAppConfig);
        QVERIFY(!action->m_pCurRemoteAppConfig);
        QVERIFY(!action->m_pKeyRemoteAppConfig);
    }
    // The next event chooses again.
    const MULTIDRDATA out = road.run(penEvent(1000, 1000, 0, 0xA0));
    QCOMPARE(road.action.m_pCurTabletAppConfig, &road.tablet().CurrentConfig);
    QCOMPARE(int(out.status), 0xA0);
}

// Creates a QCoreApplication without a window system. The settings tests need it, because they use
// applicationFilePath() as the path of the settings window.
QTEST_GUILESS_MAIN(TestPenPipeline)
#include "PenPipelineTest.moc"
