/*
 * Runs a Qt Test program whose class declares no test cases.
 */
#include <QtTest>
class MenuComboxTest : public QObject { Q_OBJECT };
QTEST_MAIN(MenuComboxTest)
#include "MenuComboxTest.moc"
