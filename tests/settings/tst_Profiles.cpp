/*
 * Builds a QtTest program that runs on QCoreApplication, without a GUI.
 */
#include <QtTest>
class TestProfiles : public QObject { Q_OBJECT };
QTEST_GUILESS_MAIN(TestProfiles)
#include "tst_Profiles.moc"
