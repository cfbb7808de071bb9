/*
 * Builds a Qt test program whose class holds no cases.
 */
#include <QtTest>
class BatteryWidgetTest : public QObject { Q_OBJECT };
QTEST_MAIN(BatteryWidgetTest)
#include "BatteryWidgetTest.moc"
