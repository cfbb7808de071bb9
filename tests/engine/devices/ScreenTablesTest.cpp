// The screen tables filled from a display list: monitors sorted by x then y, the union with
// the origin in entry 0, the primary monitor at (0, 0), the display records made afresh, and
// a portion mapping id standing for the record's own screen area.

#include "engine/devices/DisplayTable.h"
#include "engine/devices/ScreenTables.h"

#include <QMutexLocker>
#include <QtTest>

// Feeds monitor lists to ScreenTables and then compares the global rectangle and display tables
// entry by entry. Both tests call the setters without holding g_MappingMutex and take it to read
// the tables or to plant a value. The tables outlive a test, so cleanup empties them before the
// next row runs.
class ScreenTablesTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void fillsSortedTablesWithUnionAndPrimary_data();
    void fillsSortedTablesWithUnionAndPrimary();
    void keepsAtMostNineMonitorsAndDropsStalePenDisplay();
};

void ScreenTablesTest::cleanup()
{
    ScreenTables::SetNativeScreens({});
    ScreenTables::SetLogicalScreens({});
}

using RectList = QList<QRect>;

void ScreenTablesTest::fillsSortedTablesWithUnionAndPrimary_data()
{
    QTest::addColumn<RectList>("monitors");
    QTest::addColumn<RectList>("sorted");
    QTest::addColumn<QRect>("desktop");
    QTest::addColumn<int>("primary");

    QTest::newRow("one monitor") << RectList{QRect(0, 0, 1920, 1080)} << RectList{QRect(0, 0, 1920, 1080)}
                                 << QRect(0, 0, 1920, 1080) << 1;
    // The union is 1920 + 2560 = 4480 wide and as high as the taller monitor, 1440. Primary 1
    // counts in sorted order, not in the order listed.
    QTest::newRow("1920x1080 beside 2560x1440, listed right first")
        << RectList{QRect(1920, 0, 2560, 1440), QRect(0, 0, 1920, 1080)}
        << RectList{QRect(0, 0, 1920, 1080), QRect(1920, 0, 2560, 1440)} << QRect(0, 0, 4480, 1440) << 1;
    // QRect's two-point constructor takes inclusive corners, so the right edge is 1920 + 1920 - 1
    // = 3839. The monitor at x = -1280 sorts first and moves the one at (0, 0) to entry 2.
    QTest::newRow("a monitor left of the origin")
        << RectList{QRect(1920, 0, 1920, 1080), QRect(0, 0, 1920, 1080), QRect(-1280, -200, 1280, 1024)}
        << RectList{QRect(-1280, -200, 1280, 1024), QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080)}
        << QRect(QPoint(-1280, -200), QPoint(3839, 1079)) << 2;
    QTest::newRow("stacked: equal x sorts by y")
        << RectList{QRect(0, 1080, 1920, 1080), QRect(0, 0, 1920, 1080)}
        << RectList{QRect(0, 0, 1920, 1080), QRect(0, 1080, 1920, 1080)} << QRect(0, 0, 1920, 2160) << 1;
    // Primary 0 means none, because entry 0 holds the union and no monitor.
    QTest::newRow("no monitor at the origin: union still holds it, no primary")
        << RectList{QRect(100, 100, 800, 600)} << RectList{QRect(100, 100, 800, 600)}
        << QRect(QPoint(0, 0), QPoint(899, 699)) << 0;
}

void ScreenTablesTest::fillsSortedTablesWithUnionAndPrimary()
{
    QFETCH(RectList, monitors);
    QFETCH(RectList, sorted);
    QFETCH(QRect, desktop);
    QFETCH(int, primary);
    ScreenTables::SetNativeScreens(monitors);
    ScreenTables::SetLogicalScreens(monitors);
    QMutexLocker lock(&g_MappingMutex);
    QCOMPARE(g_ScreenCount, int(sorted.size()));
    QCOMPARE(g_NativeScreenRects[0], desktop);
    QCOMPARE(g_LogicalScreenRects[0], desktop);
    // Entry 0 is taken by the union, so sorted[i - 1] belongs in entry i.
    for (int i = 1; i <= sorted.size(); ++i) {
        QCOMPARE(g_NativeScreenRects[i], sorted[i - 1]);
        QCOMPARE(g_LogicalScreenRects[i], sorted[i - 1]);
        QCOMPARE(int(g_DisplayTable[i].ScreenWidth), sorted[i - 1].width());
        QCOMPARE(int(g_DisplayTable[i].ScreenHeight), sorted[i - 1].height());
        QCOMPARE(int(g_DisplayTable[i].SwitchEnabled), 1);
    }
    // With two monitors this starts at entry 3: what lies behind the last monitor must be null and
    // switched off.
    for (int i = int(sorted.size()) + 1; i < kScreenTableSize; ++i) {
        QVERIFY(g_NativeScreenRects[i].isNull());
        QCOMPARE(int(g_DisplayTable[i].SwitchEnabled), 0);
    }
    QCOMPARE(g_PrimaryScreenIndex, primary);
    // The desktop is what an unmapped id stands for; each monitor's id its own entry.
    QCOMPARE(ScreenTables::nativeRectForMappingId(0), desktop);
    QCOMPARE(ScreenTables::nativeRectForMappingId(int(sorted.size())), sorted.last());
}

void ScreenTablesTest::keepsAtMostNineMonitorsAndDropsStalePenDisplay()
{
    RectList monitors;
    // Twelve monitors listed right to left, x = 1100 down to 0. Sorting before the cut would keep
    // x = 0 to 800 instead, so the order of the two steps shows.
    for (int i = 11; i >= 0; --i)
        monitors << QRect(i * 100, 0, 100, 100);
    {
        QMutexLocker lock(&g_MappingMutex);
        // Index 3 is still within nine monitors, but past the end once a single one is left.
        g_DisplayTable[0].PenDisplayIndex = 3;
    }
    ScreenTables::SetNativeScreens(monitors);
    {
        QMutexLocker lock(&g_MappingMutex);
        QCOMPARE(g_ScreenCount, 9);
        QCOMPARE(int(g_DisplayTable[0].PenDisplayIndex), 3);
        // The first nine listed, sorted: x = 300 .. 1100.
        QCOMPARE(g_NativeScreenRects[1].x(), 300);
        QCOMPARE(g_NativeScreenRects[9].x(), 1100);
    }
    ScreenTables::SetNativeScreens({QRect(0, 0, 800, 600)});
    QMutexLocker lock(&g_MappingMutex);
    // One monitor leaves no entry 3, so the index falls back to 0.
    QCOMPARE(int(g_DisplayTable[0].PenDisplayIndex), 0);
}

QTEST_GUILESS_MAIN(ScreenTablesTest)
#include "ScreenTablesTest.moc"
