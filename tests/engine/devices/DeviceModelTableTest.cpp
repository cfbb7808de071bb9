/*
 * Checks MatchDeviceModel(), which turns a device interface path into a row of the model table, or
 * -1 when vendor, product or interface does not fit. Each row of match_data() gives one path and
 * the index that match() expects for it.
 */
#include "engine/devices/DeviceModelTable.h"

#include <QTest>

class DeviceModelTableTest : public QObject {
    Q_OBJECT
private slots:
    void match_data();
    void match();
};

void DeviceModelTableTest::match_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("row");

    // The same tail ends each non-empty path, so the rows differ only in the ids and the letter
    // case.
    const QString tail = "#7&1a2b3c4d&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";
    QTest::newRow("5201 interface 2") << "\\\\?\\hid#vid_3b9e&pid_5201&mi_02" + tail << 0;
    QTest::newRow("5201 upper case") << "\\\\?\\HID#VID_3B9E&PID_5201&MI_02" + tail << 0;
    QTest::newRow("5201 interface 1 is not supported")
        << "\\\\?\\hid#vid_3b9e&pid_5201&mi_01" + tail << -1;
    QTest::newRow("5204 pico") << "\\\\?\\hid#vid_3b9e&pid_5204&mi_02" + tail << 3;
    QTest::newRow("520A display") << "\\\\?\\hid#vid_3b9e&pid_520a&mi_02" + tail << 4;
    // Expected values are positions in the table, so a model inserted earlier shifts them.
    QTest::newRow("520C any interface") << "\\\\?\\hid#vid_3b9e&pid_520c&mi_01" + tail << 6;
    QTest::newRow("520C without interface") << "\\\\?\\hid#vid_3b9e&pid_520c" + tail << 6;
    QTest::newRow("520D upper case") << "\\\\?\\HID#VID_3B9E&PID_520D&MI_00" + tail << 7;
    QTest::newRow("unknown product") << "\\\\?\\hid#vid_3b9e&pid_5299&mi_02" + tail << -1;
    QTest::newRow("other vendor") << "\\\\?\\hid#vid_056a&pid_5201&mi_02" + tail << -1;
    QTest::newRow("empty") << QString() << -1;
}

void DeviceModelTableTest::match()
{
    QFETCH(QString, path);
    QFETCH(int, row);
    QCOMPARE(MatchDeviceModel(path), row);
}

QTEST_GUILESS_MAIN(DeviceModelTableTest)
#include "DeviceModelTableTest.moc"
