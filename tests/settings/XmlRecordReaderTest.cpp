// Numbers in settings files are read as QString::toShort reads them, the store's own quick
// reading of plain digits included. Floats are written as the shortest text that reads back
// the same, and the longer texts written before read as they did.

#include "settings/XmlRecordReader.h"
#include "settings/XmlRecordWriter.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstring>

class XmlRecordReaderTest : public QObject {
    Q_OBJECT

private slots:
    void numbersAsToShortReadsThem_data();
    void numbersAsToShortReadsThem();
    void floatsWrittenShortest_data();
    void floatsWrittenShortest();
    void everyFloatReadsBack();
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

void XmlRecordReaderTest::floatsWrittenShortest_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");      // as written
    QTest::addColumn<QString>("before");    // as written before (eight digits), still read alike
    QTest::newRow("a pressure point") << 0.05f << "0.05" << "0.050000001";
    QTest::newRow("a tenth") << 0.1f << "0.1" << "0.1";
    QTest::newRow("tilt") << 1.1f << "1.1" << "1.1";
    QTest::newRow("one") << 1.0f << "1" << "1";
    QTest::newRow("zero") << 0.0f << "0" << "0";
    QTest::newRow("negative") << -0.6f << "-0.6" << "-0.60000002";
    QTest::newRow("two thirds: seven digits") << 2.0f / 3.0f << "0.6666667" << "0.66666669";
    QTest::newRow("from the curve editor") << 0.3472222f << "0.3472222" << "0.34722221";
    QTest::newRow("eight digits") << 16777216.0f << "16777216" << "16777216";
    QTest::newRow("large") << 1e6f << "1e+06" << "1000000";
    QTest::newRow("small") << 1e-5f << "1e-05" << "9.9999997e-06";
}

void XmlRecordReaderTest::floatsWrittenShortest()
{
    QFETCH(float, value);
    QFETCH(QString, text);
    QFETCH(QString, before);
    QCOMPARE(XmlRecordWriter::FloatText(value), text);
    QCOMPARE(XmlRecordReader::Float(text), value);
    QCOMPARE(XmlRecordReader::Float(before), value);
}

// Any finite float reads back from its text as the same float, in no more than nine
// significant digits.
void XmlRecordReaderTest::everyFloatReadsBack()
{
    QRandomGenerator random(90);
    for (int i = 0; i < 5000; ++i) {
        const quint32 bits = random.generate();
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value) || std::fabs(value) >= 1e38f)
            continue;   // at the end of the range a float's text may read as infinite
        const QString text = XmlRecordWriter::FloatText(value);
        QVERIFY2(XmlRecordReader::Float(text) == value, qPrintable(text));
        QString digits = text.section(u'e', 0, 0);
        digits.remove(u'-').remove(u'.');
        while (digits.startsWith(u'0'))
            digits.remove(0, 1);
        QVERIFY2(digits.size() <= 9, qPrintable(text));
        // %g's form, as QString::number writes it, and no longer (a last digit may differ where
        // two texts as short read back alike; a float below the normal range has fewer digits).
        const QString general = QString::number(double(value), 'g', std::max(6, int(digits.size())));
        QVERIFY2(text.size() <= general.size() && text.contains(u'e') == general.contains(u'e')
                     && text.section(u'e', 1) == general.section(u'e', 1),
                 qPrintable(text + u' ' + general));
    }
}

QTEST_GUILESS_MAIN(XmlRecordReaderTest)
#include "XmlRecordReaderTest.moc"
