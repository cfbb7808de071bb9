// Numbers in settings files are read as QString::toShort reads them, the store's own quick
// reading of plain digits included.

#include "settings/XmlRecordReader.h"

#include <QtTest>

class XmlRecordReaderTest : public QObject {
    Q_OBJECT

private slots:
    void numbersAsToShortReadsThem_data();
    void numbersAsToShortReadsThem();
};

void XmlRecordReaderTest::numbersAsToShortReadsThem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("zero") << QStringLiteral("0") << 0;
    QTest::newRow("digits") << QStringLiteral("1234") << 1234;
    QTest::newRow("negative") << QStringLiteral("-57") << -57;
    QTest::newRow("leading zeros") << QStringLiteral("007") << 7;
    QTest::newRow("highest") << QStringLiteral("32767") << 32767;
    QTest::newRow("lowest") << QStringLiteral("-32768") << -32768;
    QTest::newRow("above the range") << QStringLiteral("32768") << 0;
    QTest::newRow("below the range") << QStringLiteral("-32769") << 0;
    QTest::newRow("six digits") << QStringLiteral("999999") << 0;
    QTest::newRow("long and in range") << QStringLiteral("0000000012") << 12;
    QTest::newRow("minus alone") << QStringLiteral("-") << 0;
    QTest::newRow("minus minus") << QStringLiteral("--5") << 0;
    QTest::newRow("plus") << QStringLiteral("+5") << 5;
    QTest::newRow("spaces around") << QStringLiteral(" 42 ") << 42;
    QTest::newRow("letters after") << QStringLiteral("5x") << 0;
    QTest::newRow("fraction") << QStringLiteral("1.5") << 0;
    QTest::newRow("hexadecimal") << QStringLiteral("0x10") << 0;
    QTest::newRow("other digits") << QStringLiteral("\u0661\u0662") << 0;
}

void XmlRecordReaderTest::numbersAsToShortReadsThem()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(int(XmlRecordReader::Number(text)), expected);
    QCOMPARE(int(XmlRecordReader::Number(text)), int(text.toShort()));
}

QTEST_GUILESS_MAIN(XmlRecordReaderTest)
#include "XmlRecordReaderTest.moc"
