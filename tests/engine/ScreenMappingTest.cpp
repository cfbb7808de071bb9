/*
 * Checks how a work area is computed from a preset, how a mapping id is turned into a screen
 * rectangle, and how the last mapping is kept in an ini file. Qt Test calls each test slot, and a
 * slot with a matching _data function runs once per row of that table. The screen test fills the
 * shared screen tables itself under their mutex. The file tests redirect the mapping file into a
 * temporary folder before their first access, so they leave the real one alone.
 */
#include "engine/LastScreenMapping.h"
#include "engine/ScreenTables.h"
#include "engine/WorkAreaPreset.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class ScreenMappingTest : public QObject {
    Q_OBJECT
private slots:
    void workAreaPreset_data();
    void workAreaPreset();
    void customPresetLeavesArea();
    void mappingIdOutsideTablesMeansDesktop_data();
    void mappingIdOutsideTablesMeansDesktop();
    void lastMappingPerMonitorCount();
    void lastMappingFileCreatedWithGroupLine();
};

// Sizes and offsets are cut to whole units. For 25% the width is 1030 / 4 = 257 and the height 582
// / 4 = 145; centring gives (1030 - 257) / 2 = 386 and (582 - 145) / 2 = 218.
void ScreenMappingTest::workAreaPreset_data()
{
    QTest::addColumn<int>("preset");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("tx");
    QTest::addColumn<int>("ty");
    QTest::addColumn<int>("tw");
    QTest::addColumn<int>("th");

    // A medium tablet: 1030 x 582 hundredths of an inch.
    QTest::newRow("25% centred") << 0 << 0 << 386 << 218 << 257 << 145;
    QTest::newRow("50% centred") << 1 << 0 << 257 << 145 << 515 << 291;
    QTest::newRow("75% centred") << 2 << 0 << 129 << 73 << 772 << 436;
    // Corner presets keep a margin of 50 from the edges: y is 582 - 145 - 50 = 387, and on the
    // right x is 1030 - 257 - 50 = 723.
    QTest::newRow("25% bottom left") << 3 << 0 << 50 << 387 << 257 << 145;
    QTest::newRow("25% bottom right") << 4 << 0 << 723 << 387 << 257 << 145;
    // Orientations 1 and 3 swap the axes, so the area is placed on a surface of 582 x 1030.
    // Orientation 2 keeps the unrotated numbers.
    QTest::newRow("50% rotated 90") << 1 << 1 << 145 << 257 << 291 << 515;
    QTest::newRow("25% bottom left rotated 90") << 3 << 1 << 50 << 723 << 145 << 257;
    QTest::newRow("25% bottom right rotated 180") << 4 << 2 << 723 << 387 << 257 << 145;
    QTest::newRow("25% bottom right rotated 270") << 4 << 3 << 387 << 723 << 145 << 257;
}

void ScreenMappingTest::workAreaPreset()
{
    QFETCH(int, preset);
    QFETCH(int, orientation);
    WorkArea area;
    QVERIFY(WorkAreaPreset::compute(preset, 1030, 582, orientation, area));
    QTEST(area.x, "tx");
    QTEST(area.y, "ty");
    QTEST(area.width, "tw");
    QTEST(area.height, "th");
}

void ScreenMappingTest::customPresetLeavesArea()
{
    // The starting values are distinct and not zero, so a call that cleared or filled the area
    // before returning false would show.
    WorkArea area{1, 2, 3, 4};
    QVERIFY(!WorkAreaPreset::compute(5, 1030, 582, 0, area));
    QVERIFY(!WorkAreaPreset::compute(-1, 1030, 582, 0, area));
    QCOMPARE(area.x, 1);
    QCOMPARE(area.height, 4);
}

void ScreenMappingTest::mappingIdOutsideTablesMeansDesktop_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QRect>("rect");
    const QRect desktop(0, 0, 3840, 1080);
    const QRect second(1920, 0, 1920, 1080);
    // With two monitors, id 0 is the whole desktop and 1 and 2 are the monitors. Id 3 is the first
    // one beyond the count and falls back to the desktop, like negative and very large ids.
    QTest::newRow("desktop") << 0 << desktop;
    QTest::newRow("second monitor") << 2 << second;
    QTest::newRow("portion id") << 3 << desktop;
    QTest::newRow("past the table") << 10 << desktop;
    QTest::newRow("far past the table") << 32767 << desktop;
    QTest::newRow("negative") << -1 << desktop;
}

void ScreenMappingTest::mappingIdOutsideTablesMeansDesktop()
{
    QFETCH(int, id);
    // The lock is held to the end of the function, so it covers the lookup as well as the writes
    // to the tables.
    QMutexLocker lock(&g_MappingMutex);
    g_NativeScreenRects[0] = QRect(0, 0, 3840, 1080);
    g_NativeScreenRects[1] = QRect(0, 0, 1920, 1080);
    g_NativeScreenRects[2] = QRect(1920, 0, 1920, 1080);
    g_ScreenCount = 2;
    QTEST(ScreenTables::nativeRectForMappingId(id), "rect");
}

// Values are stored per monitor count, with the count as key prefix, as in 2DeskScreenX. What was
// written for two monitors must therefore not show up when three are connected; that read gives
// zeros.
void ScreenMappingTest::lastMappingPerMonitorCount()
{
    QTemporaryDir dir;
    LastScreenMapping::setFilePathForTesting(dir.filePath("dialogpos.ini"));
    const QString mac = "M0123456789ab";
    QVERIFY(LastScreenMapping::createIfMissing(mac));
    QVERIFY(LastScreenMapping::write(mac, 2, {1920, 0, 1920, 1080, 2}));

    const ScreenMappingValues three = LastScreenMapping::read(mac, 3);
    QCOMPARE(three.width, 0);
    QCOMPARE(three.mappingId, 0);

    const ScreenMappingValues two = LastScreenMapping::read(mac, 2);
    QCOMPARE(two.x, 1920);
    QCOMPARE(two.width, 1920);
    QCOMPARE(two.height, 1080);
    QCOMPARE(two.mappingId, 2);

    QFile file(LastScreenMapping::filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY2(text.contains("[M0123456789ab]") && text.contains("2DeskScreenX=1920"), text);
    LastScreenMapping::setFilePathForTesting({});
}

void ScreenMappingTest::lastMappingFileCreatedWithGroupLine()
{
    QTemporaryDir dir;
    // The folder sub does not exist yet, so creating the file has to create its directory too.
    LastScreenMapping::setFilePathForTesting(dir.filePath("sub/dialogpos.ini"));
    QVERIFY(!LastScreenMapping::fileExists());
    QVERIFY(LastScreenMapping::createIfMissing("Maabbccddeeff"));
    QFile file(LastScreenMapping::filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The comparison is exact: the new file holds the group line alone, without a line break after
    // it.
    QCOMPARE(file.readAll(), QByteArray("[Maabbccddeeff]"));
    LastScreenMapping::setFilePathForTesting({});
}

QTEST_GUILESS_MAIN(ScreenMappingTest)
#include "ScreenMappingTest.moc"
