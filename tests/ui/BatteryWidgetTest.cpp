// The battery gauge: the number shown, the bar's length and colour, and the charging mark,
// checked in the widget's grab.

#include "ui/widgets/BatteryWidget.h"

#include <QLabel>
#include <QProgressBar>
#include <QtTest>

namespace {

const QColor kGreen(181, 230, 29);
const QColor kRed(208, 38, 38);
// The first column of the bar's chunk (inside its 2 px margin), drawn whenever the bar is not empty.
const QPoint kChunkPoint(40 + 2, 2 + 7);

} // namespace

class BatteryWidgetTest : public QObject {
    Q_OBJECT

private slots:
    void setBatteryValue_data();
    void setBatteryValue();
    void clearKeepsTheBar();
};

void BatteryWidgetTest::setBatteryValue_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("charging");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("bar");
    QTest::addColumn<QColor>("colour");   // invalid: no chunk drawn
    QTest::addColumn<bool>("chargingMark");

    QTest::newRow("100, charging") << 100 << 1 << "100" << 100 << 100 << kGreen << true;
    QTest::newRow("29") << 29 << 0 << "29%" << 29 << 53 << kRed << false;
    QTest::newRow("30") << 30 << 0 << "30%" << 30 << 53 << kGreen << false;
    QTest::newRow("1") << 1 << 0 << "1%" << 1 << 34 << kRed << false;
    QTest::newRow("50") << 50 << 0 << "50%" << 50 << 67 << kGreen << false;
    QTest::newRow("99, charging") << 99 << 1 << "99%" << 99 << 99 << kGreen << true;
    QTest::newRow("0") << 0 << 0 << "0%" << 0 << 0 << QColor() << false;
    QTest::newRow("-5, charging value 2") << -5 << 2 << "0" << 0 << 0 << QColor() << false;
    QTest::newRow("250") << 250 << 0 << "100" << 100 << 100 << kGreen << false;
}

void BatteryWidgetTest::setBatteryValue()
{
    QFETCH(int, percent);
    QFETCH(int, charging);
    QFETCH(QString, text);
    QFETCH(int, level);
    QFETCH(int, bar);
    QFETCH(QColor, colour);
    QFETCH(bool, chargingMark);

    BatteryWidget battery;
    battery.show();
    battery.SetBatteryValue(percent, charging);
    const BatteryWidget::Form& form = battery.GetForm();
    QCOMPARE(form.LabelBatteryShow->text(), text);
    QCOMPARE(battery.GetLevel(), level);
    QCOMPARE(form.BatteryProgressBar->value(), bar);
    QCOMPARE(form.ChargingLabel->isVisible(), chargingMark);
    QCOMPARE(battery.IsCharging(), chargingMark);

    // The bar's own style draws its chunk in the level's colour; an empty bar draws none.
    const QImage grab = form.BatteryProgressBar->grab().toImage();
    const QColor drawn = grab.pixelColor(kChunkPoint - form.BatteryProgressBar->pos());
    if (colour.isValid())
        QCOMPARE(drawn.rgb(), colour.rgb());
    else
        QVERIFY(drawn.rgb() != kGreen.rgb() && drawn.rgb() != kRed.rgb());
}

void BatteryWidgetTest::clearKeepsTheBar()
{
    BatteryWidget battery;
    battery.show();
    battery.SetBatteryValue(80, 1);
    battery.Clear();
    const BatteryWidget::Form& form = battery.GetForm();
    QCOMPARE(form.LabelBatteryShow->text(), QString());
    QCOMPARE(battery.GetLevel(), 0);
    QVERIFY(!battery.IsCharging());
    QVERIFY(!form.ChargingLabel->isVisible());
    QCOMPARE(form.BatteryProgressBar->value(), BatteryWidget::BarValue(80));
}

QTEST_MAIN(BatteryWidgetTest)
#include "BatteryWidgetTest.moc"
