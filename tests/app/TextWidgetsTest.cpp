/*
 * Runs an object without test slots, so QTest reports just its own initTestCase and
 * cleanupTestCase.
 */
#include <QtTest>
class TextWidgetsTest : public QObject { Q_OBJECT };
QTEST_MAIN(TextWidgetsTest)
#include "TextWidgetsTest.moc"
