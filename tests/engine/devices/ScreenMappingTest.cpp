/*
 * Checks how a tablet's active area and its screen mapping are worked out, and that a mapping
 * which no longer fits the desktop falls back to the whole of it. The monitors are simulated:
 * rectangles and a count are written into the shared mapping tables, and a fake settings store and
 * a temporary dialogpos.ini stand in for saved data. Adding a sub-device to a fresh CTablet
 * triggers the load, so the store, file and monitor tables must be prepared before that call.
 * Results are then read from the tablet's settings record.
 */
#include "tests/engine/devices/SimulatedTablets.h"

#include "engine/devices/CTablet.h"
#include "engine/devices/LastScreenMapping.h"
#include "engine/devices/ScreenTables.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

class ScreenMappingTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Runs before each data row as well as each plain test, so every row starts with a new store
    // and two monitors.
    void init();
    void cleanup();
    void cleanupTestCase();

    void updateWorkArea_data();
    void updateWorkArea();
    void mappingIdOutsideTablesMeansDesktop_data();
    void mappingIdOutsideTablesMeansDesktop();
    void mappingRememberedPerMonitorCount();
    void mappingFileCreatedWithGroupLine();
    void badMappingValuesAreKeptInRange_data();
    void badMappingValuesAreKeptInRange();
    void settingsMappingWithoutFile_data();
    void settingsMappingWithoutFile();

private:
    // Writes the shared tables, so a test that calls it changes what every later mapping lookup
    // sees until the next init().
    static void setMonitors(int count);
    static SUBDEVICE tabletDevice(const char* mac);

    QTemporaryDir m_Dir;
    // Installed by address in init() and taken out again in cleanup(), so it has to be a member
    // that outlives every tablet a test creates.
    SimulatedTablets::FakeStore m_Store;
};

void ScreenMappingTest::initTestCase()
{
    QVERIFY(m_Dir.isValid());
    LastScreenMapping::setFilePathForTesting(m_Dir.filePath("dialogpos.ini"));
}

void ScreenMappingTest::cleanupTestCase()
{
    LastScreenMapping::setFilePathForTesting({});
}

void ScreenMappingTest::init()
{
    m_Store = SimulatedTablets::FakeStore();
    SettingsStoreCalls::setForTesting(&m_Store);
    setMonitors(2);
}

void ScreenMappingTest::cleanup()
{
    SettingsStoreCalls::setForTesting(nullptr);
    // The file takes precedence over the stored settings, so one left behind would decide the next
    // test's mapping. settingsMappingWithoutFile() relies on its absence.
    QFile::remove(LastScreenMapping::filePath());
}

// count monitors of 1920 x 1080 side by side.
void ScreenMappingTest::setMonitors(int count)
{
    // Held until the function returns, so a reader taking the same lock sees the count and the
    // rectangles change together.
    QMutexLocker lock(&g_MappingMutex);
    // Clears the old layout first: going from three monitors back to two would otherwise leave the
    // third one's rectangle in entry 3.
    for (QRect& rect : g_NativeScreenRects)
        rect = QRect();
    g_ScreenCount = count;
    // Entry 0 is the whole desktop and entries 1 to count are the monitors, so count must be
    // smaller than the number of entries. With two monitors entry 0 is 3840 wide and entry 2
    // starts at x = 1920.
    g_NativeScreenRects[0] = QRect(0, 0, 1920 * count, 1080);
    for (int i = 1; i <= count; ++i)
        g_NativeScreenRects[i] = QRect(1920 * (i - 1), 0, 1920, 1080);
}

SUBDEVICE ScreenMappingTest::tabletDevice(const char* mac)
{
    SUBDEVICE device{};
    device.bLinked = 1;
    device.Type = 16;
    device.Kind = 3;
    // The device was zeroed above, so copying at most one byte less than the field keeps the text
    // terminated.
    std::strncpy(device.Mac, mac, sizeof device.Mac - 1);
    return device;
}

void ScreenMappingTest::updateWorkArea_data()
{
    QTest::addColumn<int>("preset");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QRect>("area");

    // A medium tablet: 1030 x 582 hundredths of an inch. The area before: (1, 2, 3, 4).
    QTest::newRow("25% centred") << 0 << 0 << QRect(386, 218, 257, 145);
    // Half of 1030 is 515 and half of 582 is 291. The rest is split evenly and rounded down: (1030
    // - 515) / 2 gives 257, (582 - 291) / 2 gives 145.
    QTest::newRow("50% centred") << 1 << 0 << QRect(257, 145, 515, 291);
    QTest::newRow("75% centred") << 2 << 0 << QRect(129, 73, 772, 436);
    // The bottom presets keep a margin of 50 from the edges: y = 582 - 145 - 50 = 387, and on the
    // right x = 1030 - 257 - 50 = 723.
    QTest::newRow("25% bottom left") << 3 << 0 << QRect(50, 387, 257, 145);
    QTest::newRow("25% bottom right") << 4 << 0 << QRect(723, 387, 257, 145);
    QTest::newRow("50% rotated 90") << 1 << 1 << QRect(145, 257, 291, 515);
    // A quarter turn swaps the frame to 582 x 1030 and the area to 145 x 257 before the margin is
    // applied, so y = 1030 - 257 - 50 = 723. The corner is that of the turned frame.
    QTest::newRow("25% bottom left rotated 90") << 3 << 1 << QRect(50, 723, 145, 257);
    QTest::newRow("25% bottom right rotated 180") << 4 << 2 << QRect(723, 387, 257, 145);
    QTest::newRow("25% bottom right rotated 270") << 4 << 3 << QRect(387, 723, 145, 257);
    QTest::newRow("custom area unchanged") << 5 << 0 << QRect(1, 2, 3, 4);
    QTest::newRow("negative preset unchanged") << -1 << 1 << QRect(1, 2, 3, 4);
}

void ScreenMappingTest::updateWorkArea()
{
    QFETCH(int, preset);
    QFETCH(int, orientation);
    CTablet tablet;
    tablet.m_DeviceAttributes.Width = 1030;
    tablet.m_DeviceAttributes.Height = 582;
    tablet.UpdateWorkArea(); // without a tablet record: nothing to do

    // The record is moved into the tablet's data, so the test reads the plain pointer back from
    // there to fill it in.
    SetTabletData(*tablet.m_pXmlData, std::make_unique<TABLETXMLDATA>());
    TABLETXMLDATA* t = tablet.m_pXmlData->TabletData;
    t->TabletPannelId = qint16(preset);
    t->Orientation = qint16(orientation);
    // Values no preset produces, so the rows that expect no change can tell an untouched area from
    // a recalculated one.
    t->TX = 1;
    t->TY = 2;
    t->TW = 3;
    t->TH = 4;
    tablet.UpdateWorkArea();
    QTEST(QRect(t->TX, t->TY, t->TW, t->TH), "area");
}

void ScreenMappingTest::mappingIdOutsideTablesMeansDesktop_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QRect>("rect");
    const QRect desktop(0, 0, 3840, 1080);
    QTest::newRow("desktop") << 0 << desktop;
    QTest::newRow("second monitor") << 2 << QRect(1920, 0, 1920, 1080);
    // With two monitors, id 3 means a freely chosen portion. It has no rectangle in the table, so
    // the lookup by id alone gives the desktop.
    QTest::newRow("portion id") << 3 << desktop;
    QTest::newRow("past the table") << 10 << desktop;
    QTest::newRow("far past the table") << 32767 << desktop;
    QTest::newRow("negative") << -1 << desktop;
}

void ScreenMappingTest::mappingIdOutsideTablesMeansDesktop()
{
    QFETCH(int, id);
    // The lookup reads the tables that setMonitors() writes, so the test holds their lock around
    // it.
    QMutexLocker lock(&g_MappingMutex);
    QTEST(ScreenTables::nativeRectForMappingId(id), "rect");
}

// A mapping saved with two monitors is not found with three (the device maps onto the whole
// desktop) and comes back with two.
void ScreenMappingTest::mappingRememberedPerMonitorCount()
{
    const SUBDEVICE device = tabletDevice("M0123456789ab");
    {
        // This tablet is gone before the mapping is loaded again, so the values can't come from
        // its memory.
        CTablet tablet;
        QCOMPARE(tablet.AddSubDevice(device), 1);
        TABLETXMLDATA* t = tablet.GetTabletXmlData();
        QVERIFY(t);
        t->SX = 1920;
        t->SY = 0;
        t->SW = 1920;
        t->SH = 1080;
        t->ScreenMappingId = 2;
        QCOMPARE(tablet.SavePreferenceConfig(), 1);
    }

    // Builds a new tablet on each call, so every result is a full load under the monitor count set
    // at that moment.
    const auto loadedMapping = [&]() {
        CTablet tablet;
        tablet.AddSubDevice(device);
        const TABLETXMLDATA* t = tablet.GetTabletXmlData();
        return qMakePair(QRect(t->SX, t->SY, t->SW, t->SH), int(t->ScreenMappingId));
    };

    setMonitors(3);
    // The keys start with the monitor count, so nothing saved under 2 matches here. The desktop is
    // 3 x 1920 = 5760 wide.
    QCOMPARE(loadedMapping(), qMakePair(QRect(0, 0, 5760, 1080), 0));
    setMonitors(2);
    QCOMPARE(loadedMapping(), qMakePair(QRect(1920, 0, 1920, 1080), 2));

    QFile file(LastScreenMapping::filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The last condition shows that falling back to the desktop with three monitors wrote no entry
    // of its own. The file's text is printed if the check fails.
    QVERIFY2(text.contains("[M0123456789ab]") && text.contains("2DeskScreenX=1920")
                 && text.contains("2DeskScreenN=2") && !text.contains("3DeskScreen"),
             text);
}

void ScreenMappingTest::mappingFileCreatedWithGroupLine()
{
    // No other test uses this subdirectory, so creating the file includes creating its directory.
    LastScreenMapping::setFilePathForTesting(m_Dir.filePath("sub/dialogpos.ini"));
    QVERIFY(!LastScreenMapping::fileExists());
    QVERIFY(LastScreenMapping::createIfMissing("Maabbccddeeff"));
    QFile file(LastScreenMapping::filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("[Maabbccddeeff]"));
    QCOMPARE(LastScreenMapping::key("Maabbccddeeff", 2, 'X'), QString("/Maabbccddeeff/2DeskScreenX"));
    file.close();
    QFile::remove(LastScreenMapping::filePath());
    // Later tests and cleanup() work on the file at this path, so it has to be put back.
    LastScreenMapping::setFilePathForTesting(m_Dir.filePath("dialogpos.ini"));
}

// Values edited by hand: too large for the fields, not numbers, an id outside the tables.
void ScreenMappingTest::badMappingValuesAreKeptInRange_data()
{
    // Each value continues a line that the test begins with "2DeskScreen", which is why the first
    // key is only "X" and the following ones are written out.
    QTest::addColumn<QByteArray>("values");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<int>("id");

    const QRect desktop(0, 0, 3840, 1080);
    QTest::newRow("id past the tables, no area")
        << QByteArray("X=99999\n2DeskScreenY=abc\n2DeskScreenW=0\n2DeskScreenH=0\n2DeskScreenN=77")
        << desktop << 0;
    QTest::newRow("id past the tables with an area")
        << QByteArray("X=1920\n2DeskScreenY=0\n2DeskScreenW=1920\n2DeskScreenH=1080\n2DeskScreenN=10")
        << desktop << 0;
    QTest::newRow("negative id with an area")
        << QByteArray("X=1920\n2DeskScreenY=0\n2DeskScreenW=1920\n2DeskScreenH=1080\n2DeskScreenN=-1")
        << desktop << 0;
    // Id 7 is beyond both the two monitors and the portion id 3, so its area is dropped although
    // it would fit the second monitor exactly.
    QTest::newRow("id of a monitor not in use, with an area")
        << QByteArray("X=1920\n2DeskScreenY=0\n2DeskScreenW=1920\n2DeskScreenH=1080\n2DeskScreenN=7")
        << desktop << 0;
    QTest::newRow("id after the portion, a height alone")
        << QByteArray("X=0\n2DeskScreenH=1\n2DeskScreenN=4") << desktop << 0;
    QTest::newRow("portion without an area")
        << QByteArray("X=0\n2DeskScreenY=0\n2DeskScreenW=0\n2DeskScreenH=0\n2DeskScreenN=3")
        << desktop << 0;
    QTest::newRow("portion with its area")
        << QByteArray("X=100\n2DeskScreenY=50\n2DeskScreenW=800\n2DeskScreenH=600\n2DeskScreenN=3")
        << QRect(100, 50, 800, 600) << 3;
    // Numbers are limited to the 16-bit range, not cut to their low bits: 99999 becomes 32767,
    // where truncation would give -31073. Id 1 is in use, so the odd area stays.
    QTest::newRow("area too large for the fields")
        << QByteArray("X=99999\n2DeskScreenY=-99999\n2DeskScreenW=70000\n2DeskScreenH=1080\n2DeskScreenN=1")
        << QRect(32767, -32768, 32767, 1080) << 1;
}

void ScreenMappingTest::badMappingValuesAreKeptInRange()
{
    QFETCH(QByteArray, values);
    QFile file(LastScreenMapping::filePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[M0123456789ab]\n2DeskScreen" + values + "\n");
    // Closing flushes the text to disk before the tablet reads it.
    file.close();

    CTablet tablet;
    tablet.AddSubDevice(tabletDevice("M0123456789ab"));
    const TABLETXMLDATA* t = tablet.GetTabletXmlData();
    QVERIFY(t);
    QTEST(QRect(t->SX, t->SY, t->SW, t->SH), "screen");
    QTEST(int(t->ScreenMappingId), "id");

    // The window reads the file again when the desktop changes, without the load's completion.
    tablet.LoadLastScreenMapping("M0123456789ab");
    // The id has to be corrected by the reading itself, since no later step of the load would do
    // it here.
    QTEST(int(t->ScreenMappingId), "id");
}

// Before dialogpos.ini is there, the mapping is the settings' own: an id of a monitor not in
// use (saved with more monitors) maps onto the whole desktop, a portion keeps its area.
void ScreenMappingTest::settingsMappingWithoutFile_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<int>("resultId");

    const QRect desktop(0, 0, 3840, 1080);
    const QRect second(1920, 0, 1920, 1080);
    QTest::newRow("second monitor") << 2 << second << second << 2;
    QTest::newRow("portion") << 3 << QRect(100, 50, 800, 600) << QRect(100, 50, 800, 600) << 3;
    // The fourth of four monitors started at 3 x 1920 = 5760, outside the present desktop of 3840.
    QTest::newRow("fourth monitor of four") << 4 << QRect(5760, 0, 1920, 1080) << desktop << 0;
    // The portion id is the monitor count plus one, so it was 6 with five monitors and is 3 now.
    // The stored 6 no longer names a portion, and its area goes with it.
    QTest::newRow("portion of five monitors") << 6 << QRect(0, 0, 640, 480) << desktop << 0;
    QTest::newRow("portion without an area") << 3 << QRect() << desktop << 0;
}

void ScreenMappingTest::settingsMappingWithoutFile()
{
    QFETCH(int, id);
    QFETCH(QRect, stored);
    QVERIFY(!LastScreenMapping::fileExists());
    // The fake store hands these out as the saved settings, so they are set before AddSubDevice()
    // loads them.
    m_Store.screenMappingId = qint16(id);
    m_Store.sx = qint16(stored.x());
    m_Store.sy = qint16(stored.y());
    m_Store.sw = qint16(stored.width());
    m_Store.sh = qint16(stored.height());

    CTablet tablet;
    tablet.AddSubDevice(tabletDevice("M0123456789ab"));
    const TABLETXMLDATA* t = tablet.GetTabletXmlData();
    QVERIFY(t);
    QTEST(QRect(t->SX, t->SY, t->SW, t->SH), "screen");
    QTEST(int(t->ScreenMappingId), "resultId");
}

// Runs without a GUI application, so no real screen affects the results.
QTEST_GUILESS_MAIN(ScreenMappingTest)
#include "ScreenMappingTest.moc"
