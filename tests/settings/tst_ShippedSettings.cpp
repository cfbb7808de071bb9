/*
 * Builds a QtTest program that runs on QCoreApplication, without a GUI.
 */
#include <QtTest>
class TestShippedSettings : public QObject { Q_OBJECT };
QTEST_GUILESS_MAIN(TestShippedSettings)
#include "tst_ShippedSettings.moc"
