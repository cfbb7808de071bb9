/*
 * Starts a QtTest program whose class declares no test slots.
 */
#include <QtTest>
class ExternalLinkTest : public QObject { Q_OBJECT };
QTEST_MAIN(ExternalLinkTest)
#include "ExternalLinkTest.moc"
