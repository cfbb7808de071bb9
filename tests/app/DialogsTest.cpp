/*
 * A Qt Test program whose test class declares no test slots.
 */
#include <QtTest>
class DialogsTest : public QObject { Q_OBJECT };
QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
