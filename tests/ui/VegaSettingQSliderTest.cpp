// The value slider: what each way of changing the value emits, and what it leaves in the
// slider and the value box.

#include "ui/widgets/TipsToolButton.h"
#include "ui/widgets/TipsWidget.h"
#include "ui/widgets/VegaSettingQSlider.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

namespace {

// Flattens the spy's records to the first argument of each emission, in the order they came.
// Comparing the whole list then checks number, order and values at once; an empty list means that
// nothing was emitted.
QList<int> Emitted(const QSignalSpy& spy)
{
    QList<int> values;
    for (const QList<QVariant>& args : spy)
        values.append(args.at(0).toInt());
    return values;
}

} // namespace

// Each test function works on a new slider of its own, which stands at 50 in a range of 0 to 100.
// The tests reach the inner widgets through GetForm(), so they see the bar and the value box as
// well as the reported value.
class VegaSettingQSliderTest : public QObject {
    Q_OBJECT

private slots:
    void setValue_data();
    void setValue();
    void valueBoxEdits_data();
    void valueBoxEdits();
    void dragEmitsEachStepAndRelease();
    void minusAndPlusStopAtTheEnds_data();
    void minusAndPlusStopAtTheEnds();
    void maximumAndTicks();
    void titleCapsWidthAndPlacesHelp();
};

// A value outside the range is refused, not clamped: 150 leaves the slider at its first value 50
// rather than 100, and -1 leaves it at 50 rather than 0.
void VegaSettingQSliderTest::setValue_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("notify");
    QTest::addColumn<int>("sliderAfter");
    QTest::addColumn<QString>("boxAfter");
    QTest::addColumn<QList<int>>("emitted");

    QTest::newRow("above the range, notify") << 150 << true << 50 << "50" << QList<int> {};
    QTest::newRow("below the range, silent") << -1 << false << 50 << "50" << QList<int> {};
    QTest::newRow("silent") << 40 << false << 40 << "40" << QList<int> {};
    QTest::newRow("notify") << 40 << true << 40 << "40" << QList<int> { 40 };
    // Notifying reports changes only: the new slider is already at 50, so asking for 50 again
    // emits nothing.
    QTest::newRow("notify, unchanged") << 50 << true << 50 << "50" << QList<int> {};
    QTest::newRow("maximum, silent") << 100 << false << 100 << "100" << QList<int> {};
}

void VegaSettingQSliderTest::setValue()
{
    QFETCH(int, value);
    QFETCH(bool, notify);
    QFETCH(int, sliderAfter);
    QFETCH(QString, boxAfter);
    QFETCH(QList<int>, emitted);

    VegaSettingQSlider slider;
    QSignalSpy spy(&slider, &VegaSettingQSlider::QSliderValueChanged);
    slider.SetValue(value, notify);
    QCOMPARE(slider.GetValue(), sliderAfter);
    QCOMPARE(slider.GetForm().PreferBrightValue->text(), boxAfter);
    QCOMPARE(Emitted(spy), emitted);
    // Silent or not, the slider's own signals are live again afterwards.
    QVERIFY(!slider.GetForm().PreferBrightSlider->signalsBlocked());
}

void VegaSettingQSliderTest::valueBoxEdits_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("boxAfter");
    QTest::addColumn<int>("sliderAfter");
    // Holds what the typed keys emit, without the 0 from emptying the box. In "05" the first key
    // reports 0 although the slider is already at 0, so a typed digit is reported even when the
    // value stays the same.
    QTest::addColumn<QList<int>>("emitted");

    // Typed into the emptied box, one key at a time.
    QTest::newRow("leading zero removed") << "05" << "5" << 5 << QList<int> { 0, 5 };
    QTest::newRow("two digits") << "73" << "73" << 73 << QList<int> { 7, 73 };
    QTest::newRow("maximum") << "100" << "100" << 100 << QList<int> { 1, 10, 100 };
    // The third key would make 101; the box is cut to 100 and the slider goes from 10 to 100, so
    // the last emission is the corrected value and 101 is never reported.
    QTest::newRow("above the maximum") << "101" << "100" << 100 << QList<int> { 1, 10, 100 };
    QTest::newRow("letters refused") << "x" << "" << 0 << QList<int> {};
}

void VegaSettingQSliderTest::valueBoxEdits()
{
    QFETCH(QString, typed);
    QFETCH(QString, boxAfter);
    QFETCH(int, sliderAfter);
    QFETCH(QList<int>, emitted);

    VegaSettingQSlider slider;
    QLineEdit* box = slider.GetForm().PreferBrightValue;
    QSignalSpy spy(&slider, &VegaSettingQSlider::QSliderValueChanged);
    // Selecting everything lets a single Backspace empty the box, so one emission of 0 is
    // expected. Without the selection the key would remove one digit at most.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(Emitted(spy), QList<int> { 0 });   // clearing the box sets 0
    QCOMPARE(slider.GetValue(), 0);
    spy.clear();

    QTest::keyClicks(box, typed);
    QCOMPARE(box->text(), boxAfter);
    QCOMPARE(slider.GetValue(), sliderAfter);
    QCOMPARE(Emitted(spy), emitted);
}

void VegaSettingQSliderTest::dragEmitsEachStepAndRelease()
{
    VegaSettingQSlider slider;
    // Set silently before the spy is attached, so that 11 and 12 are both real changes and the
    // list holds the drag alone.
    slider.SetValue(10, false);
    QSlider* bar = slider.GetForm().PreferBrightSlider;
    QSignalSpy spy(&slider, &VegaSettingQSlider::QSliderValueChanged);

    bar->setSliderDown(true);
    bar->setSliderPosition(11);
    bar->setSliderPosition(12);
    bar->setSliderDown(false);

    // Each step is reported as it happens and the release reports the final 12 once more. The
    // extra parentheses keep the commas of the list from being read as separators of macro
    // arguments.
    QCOMPARE(Emitted(spy), (QList<int> { 11, 12, 12 }));
    QCOMPARE(slider.GetForm().PreferBrightValue->text(), QString("12"));
}

void VegaSettingQSliderTest::minusAndPlusStopAtTheEnds_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("plus");
    QTest::addColumn<int>("after");
    QTest::addColumn<QList<int>>("emitted");

    QTest::newRow("minus") << 40 << false << 39 << QList<int> { 39 };
    QTest::newRow("plus") << 40 << true << 41 << QList<int> { 41 };
    // At either end the click changes nothing, so it must emit nothing either; the starting value
    // comes from a silent SetValue.
    QTest::newRow("minus at 0") << 0 << false << 0 << QList<int> {};
    QTest::newRow("plus at the maximum") << 100 << true << 100 << QList<int> {};
}

void VegaSettingQSliderTest::minusAndPlusStopAtTheEnds()
{
    QFETCH(int, start);
    QFETCH(bool, plus);
    QFETCH(int, after);
    QFETCH(QList<int>, emitted);

    VegaSettingQSlider slider;
    slider.SetValue(start, false);
    QSignalSpy spy(&slider, &VegaSettingQSlider::QSliderValueChanged);
    QTest::mouseClick(plus ? slider.GetForm().PreferBrightAdd : slider.GetForm().PreferBrightSub, Qt::LeftButton);
    QCOMPARE(slider.GetValue(), after);
    QCOMPARE(slider.GetForm().PreferBrightValue->text(), QString::number(after));
    QCOMPARE(Emitted(spy), emitted);
}

void VegaSettingQSliderTest::maximumAndTicks()
{
    VegaSettingQSlider slider;
    // A widget counts as visible only when its ancestors are shown too. Without this the two
    // hidden labels would pass for the wrong reason and the check on the first label would fail.
    slider.show();
    slider.SetMaximum(255);
    slider.SetMidTicksVisible(false);
    const VegaSettingQSlider::Form& form = slider.GetForm();
    QCOMPARE(form.PreferBrightValue4->text(), QString("255"));
    QVERIFY(!form.PreferBrightValue2->isVisible());
    QVERIFY(!form.PreferBrightValue3->isVisible());
    QVERIFY(form.PreferBrightValue1->isVisible());

    // The value box now takes values up to the new maximum, and no more.
    QLineEdit* box = form.PreferBrightValue;
    box->selectAll();
    QTest::keyClicks(box, "200");
    QCOMPARE(slider.GetValue(), 200);
    box->selectAll();
    // The keys give 2, 25 and then 256, which is cut to the new maximum of 255.
    QTest::keyClicks(box, "256");
    QCOMPARE(box->text(), QString("255"));
    QCOMPARE(slider.GetValue(), 255);
    QTest::keyClicks(box, "5");   // no fourth digit
    QCOMPARE(box->text(), QString("255"));
    slider.SetValue(256, false);
    QCOMPARE(slider.GetValue(), 255);
}

void VegaSettingQSliderTest::titleCapsWidthAndPlacesHelp()
{
    VegaSettingQSlider slider;
    slider.show();
    const VegaSettingQSlider::Form& form = slider.GetForm();
    QVERIFY(!form.PreferTipsButton1->isVisible());

    slider.SetTitle("Hue");
    QVERIFY(form.PreferLabel1->width() < 160);
    // The help button stands 10 to the right of the title label, whose width is capped at 160: a
    // short title gives its own width plus 10, eighty letters give 160 + 10 = 170.
    QCOMPARE(slider.GetTipsButtonX(), form.PreferLabel1->width() + 10);

    slider.SetTitle(QString(80, QChar('W')));
    QCOMPARE(form.PreferLabel1->width(), 160);
    QCOMPARE(slider.GetTipsButtonX(), 170);

    slider.SetTips("Brightness of the display.", 220, 84);
    QVERIFY(form.PreferTipsButton1->isVisible());
    // The tips widget adds 20 to each of the given measures: 220 by 84 becomes 240 by 104.
    QCOMPARE(form.PreferTipsButton1->GetTipsWidget()->size(), QSize(240, 104));
}

// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(VegaSettingQSliderTest)
#include "VegaSettingQSliderTest.moc"
