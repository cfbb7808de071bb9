/*
 * Builds a QtTest program that runs on QCoreApplication, without a GUI.
 */
#include <QtTest>
class TestAppList : public QObject { Q_OBJECT };
QTEST_GUILESS_MAIN(TestAppList)
#include "tst_AppList.moc"
