/*
 * Starts QTest on an object that declares no test slots, so no test function runs.
 */
#include <QtTest>
class TipsToolButtonTest : public QObject { Q_OBJECT };
QTEST_MAIN(TipsToolButtonTest)
#include "TipsToolButtonTest.moc"
