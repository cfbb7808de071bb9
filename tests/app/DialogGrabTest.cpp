#include <QtTest>
class DialogGrabTest : public QObject { Q_OBJECT };
QTEST_MAIN(DialogGrabTest)
#include "DialogGrabTest.moc"
