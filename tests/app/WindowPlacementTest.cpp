// Where the settings window goes: the screen under a point, the remembered or centred
// position, the drag step limit, the positions in dialogpos.ini, and the scripted display list.

#include "app/DisplayList.h"
#include "app/window/WindowPlacement.h"
#include "app/window/WindowPositions.h"
#include "engine/devices/LastScreenMapping.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Checks the placement functions with plain numbers; no window is made. Most tests come in pairs:
// Qt Test runs the slot ending in _data first to fill a table, then calls the slot of the same
// name once for each row. The positions test has no table: it points the ini path at a temporary
// folder, saves, edits the file through QSettings and loads it back, so its steps depend on their
// order. Throughout, screens are numbered from 1 and index 0 of a table is no screen.
class WindowPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void screenAtPoint_data();
    void screenAtPoint();
    void position_data();
    void position();
    void dragStep_data();
    void dragStep();
    void positionsFileWritesFiveScreensReadsNine();
    void parsesScriptedDisplayList_data();
    void parsesScriptedDisplayList();
};

using RectList = QList<QRect>;

void WindowPlacementTest::screenAtPoint_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("screen");
    QTest::newRow("on screen 1") << QPoint(10, 10) << 1 << 1;
    QTest::newRow("on screen 2") << QPoint(1920, 500) << 1 << 2;
    // A QRect at the origin of 1920x1080 covers x 0 to 1919 and y 0 to 1079, so this is the last
    // point that still counts as screen 1; x 1920 in the row above is already screen 2.
    QTest::newRow("last pixel of screen 1") << QPoint(1919, 1079) << 1 << 1;
    // The point still lies inside rects[0], the whole desktop, so a result of 0 here also shows
    // that entry 0 is not searched as a screen.
    QTest::newRow("below screen 1: none") << QPoint(10, 1080) << 1 << 0;
    // The search runs upwards from start and does not wrap: screen 1 holds the point but is
    // skipped, so nothing is found.
    QTest::newRow("search from screen 2") << QPoint(10, 10) << 2 << 0;
}

void WindowPlacementTest::screenAtPoint()
{
    QFETCH(QPoint, point);
    QFETCH(int, start);
    QFETCH(int, screen);
    // Entry 0 is the bounding rectangle of both screens (1920 + 2560 = 4480 wide); the 2 passed
    // below is the number of the last screen, not the array's size.
    const QRect rects[3] = {QRect(0, 0, 4480, 1440), QRect(0, 0, 1920, 1080), QRect(1920, 0, 2560, 1440)};
    QCOMPARE(WindowPlacement::ScreenAt(rects, 2, point, start), screen);
}

void WindowPlacementTest::position_data()
{
    QTest::addColumn<QPoint>("saved");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("expected");
    const QRect second(1920, 0, 2560, 1440);
    const QSize window(1016, 755);
    // Integer arithmetic counts here: the screen's centre is (3199, 719), as QRect's right and
    // bottom edges are 4479 and 1439, and half the window is (508, 377), which gives (2691, 342).
    const QPoint centred(second.center().x() - window.width() / 2, second.center().y() - window.height() / 2);
    QTest::newRow("nothing saved") << QPoint(0, 0) << second << centred;
    QTest::newRow("saved, fits") << QPoint(2000, 100) << second << QPoint(2000, 100);
    // At (3463, 684) the position plus the window's size is (4479, 1439), the screen's last pixel,
    // and that still fits.
    QTest::newRow("saved, far corner just inside") << QPoint(4480 - 1 - 1016, 1440 - 1 - 755) << second
                                                   << QPoint(4480 - 1 - 1016, 1440 - 1 - 755);
    // The position itself is on the screen, but 4000 + 1016 = 5016 lies past the right edge, so
    // the whole window has to fit for a saved position to be used.
    QTest::newRow("screen shrank: does not fit") << QPoint(4000, 100) << second << centred;
    QTest::newRow("saved on another screen") << QPoint(100, 100) << second << centred;
}

void WindowPlacementTest::position()
{
    QFETCH(QPoint, saved);
    QFETCH(QRect, screen);
    QFETCH(QPoint, expected);
    QCOMPARE(WindowPlacement::Position(saved, screen, QSize(1016, 755)), expected);
}

void WindowPlacementTest::dragStep_data()
{
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<bool>("moves");
    QTest::newRow("no step") << QPoint(0, 0) << false;
    QTest::newRow("small") << QPoint(3, -4) << true;
    // The limit applies to the sum of both distances: 60 + 40 = 100 still moves, while 50 + 51 =
    // 101 in the next row does not, though neither distance alone comes near 100.
    QTest::newRow("exactly 100") << QPoint(-60, 40) << true;
    QTest::newRow("101") << QPoint(50, -51) << false;
}

void WindowPlacementTest::dragStep()
{
    QFETCH(QPoint, delta);
    QFETCH(bool, moves);
    QCOMPARE(WindowPlacement::IsDragStep(delta), moves);
}

void WindowPlacementTest::positionsFileWritesFiveScreensReadsNine()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Set before the first Save, so that the test never writes to the user's own file.
    LastScreenMapping::setFilePathForTesting(dir.filePath("dialogpos.ini"));
    QPoint positions[WindowPositions::TableSize];
    for (int n = 1; n < WindowPositions::TableSize; ++n)
        positions[n] = QPoint(n * 10, n * 20);
    // Given 6, Save writes Screen5 as the last entry and no Screen6, as the checks below show.
    QVERIFY(WindowPositions::Save(positions, 6));
    {
        QSettings ini(LastScreenMapping::filePath(), QSettings::IniFormat);
        QCOMPARE(ini.value("/position/Screen5.x").toInt(), 50);
        QCOMPARE(ini.value("/position/Screen5.y").toInt(), 100);
        QVERIFY(!ini.contains("/position/Screen6.x"));
    }
    // Another section of the file is kept.
    {
        // The block ends the life of this QSettings, which writes its changes to the file before
        // Load reads it.
        QSettings ini(LastScreenMapping::filePath(), QSettings::IniFormat);
        ini.setValue("/M0123456789ab/2DeskScreenX", 7);
        // Only x is written for screen 9, so that Load has to fill in a y of 0.
        ini.setValue("/position/Screen9.x", 90);
    }
    QPoint loaded[WindowPositions::TableSize];
    // A leftover value, to show that Load clears entry 0 as well.
    loaded[0] = QPoint(1, 1);
    WindowPositions::Load(loaded, 9);
    QCOMPARE(loaded[0], QPoint());
    QCOMPARE(loaded[3], QPoint(30, 60));
    QCOMPARE(loaded[6], QPoint()); // never written
    QCOMPARE(loaded[9], QPoint(90, 0));
    // Loading fewer screens into the same table must clear the entries past them: entry 3 held
    // (30, 60) until now.
    WindowPositions::Load(loaded, 2);
    QCOMPARE(loaded[3], QPoint());
    QSettings ini(LastScreenMapping::filePath(), QSettings::IniFormat);
    QCOMPARE(ini.value("/M0123456789ab/2DeskScreenX").toInt(), 7);
    LastScreenMapping::setFilePathForTesting(QString());
}

void WindowPlacementTest::parsesScriptedDisplayList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<RectList>("monitors");
    QTest::addColumn<QStringList>("monitorIds");
    QTest::newRow("two") << "1920x1080+0+0,2560x1440+1920+0" << true
                         << RectList{QRect(0, 0, 1920, 1080), QRect(1920, 0, 2560, 1440)} << QStringList{"", ""};
    // The sign is part of the offset, so "-1280-200" reads as x -1280 and y -200; blanks around
    // the text are ignored.
    QTest::newRow("left of the origin") << " 1280x1024-1280-200 " << true << RectList{QRect(-1280, -200, 1280, 1024)}
                                        << QStringList{""};
    // A device id belongs to its own entry only, so the first monitor keeps an empty one, and
    // blanks around the colon are dropped.
    QTest::newRow("a monitor's device id")
        << "1920x1080+0+0,1920x1080+1920+0 : MONITOR\\ZYL0730\\{4d36e96e-e325-11ce-bfc1-08002be10318}\\0001" << true
        << RectList{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080)}
        << QStringList{"", "MONITOR\\ZYL0730\\{4d36e96e-e325-11ce-bfc1-08002be10318}\\0001"};
    QTest::newRow("no size") << "0x1080+0+0" << false << RectList{} << QStringList{};
    QTest::newRow("not a list") << "1920x1080" << false << RectList{} << QStringList{};
    // One bad entry refuses the whole text; the good first entry is not returned either.
    QTest::newRow("one bad entry") << "1920x1080+0+0,junk" << false << RectList{} << QStringList{};
    QTest::newRow("an empty device id") << "1920x1080+0+0:" << false << RectList{} << QStringList{};
    QTest::newRow("a device id with a blank") << "1920x1080+0+0:ZYL 0730" << false << RectList{} << QStringList{};
}

void WindowPlacementTest::parsesScriptedDisplayList()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(RectList, monitors);
    QFETCH(QStringList, monitorIds);
    // Both lists start with old content, so that the refused rows show Parse emptying them and the
    // valid rows show it replacing rather than appending.
    RectList parsed{QRect(1, 1, 1, 1)};
    QStringList ids{QStringLiteral("old")};
    QCOMPARE(DisplayList::Parse(text, &parsed, &ids), valid);
    QCOMPARE(parsed, monitors);
    QCOMPARE(ids, monitorIds);
}

QTEST_GUILESS_MAIN(WindowPlacementTest)
#include "WindowPlacementTest.moc"
