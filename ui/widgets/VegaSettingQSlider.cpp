/*
 * Keeps a slider and a value box in step and reports changes through QSliderValueChanged. The
 * slider holds the value: dragging, the minus and plus buttons and SetValue with notify change it,
 * and its valueChanged slot then writes the box and emits. Typing goes the other way: the edit
 * slot sets the slider with its signals blocked and emits by itself. A silent SetValue also blocks
 * the slider and fills the box directly.
 */
#include "ui/widgets/VegaSettingQSlider.h"

#include "ui/widgets/FormBuilder.h"
#include "ui/widgets/TipsToolButton.h"

#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

namespace {

using FormBuilder::Place;
using FormBuilder::PlaceLabel;

const QSize kSliderSize(215, 75);
constexpr int kDefaultMaximum = 100;
constexpr int kDefaultValue = 50;
constexpr int kTitleMaxWidth = 160;
constexpr int kSliderTipsButtonGap = 10;

} // namespace

VegaSettingQSlider::VegaSettingQSlider(QWidget* parent)
    : QWidget(parent)
    , m_pForm(std::make_unique<Form>())
{
    Form& f = *m_pForm;
    resize(kSliderSize);
    setWindowTitle(QStringLiteral("Form"));

    f.PreferLabel1 = PlaceLabel(this, "PreferLabel1", { 0, 0, 161, 19 }, QStringLiteral("Brightness"));

    f.PreferBrightValue = new QLineEdit(QString::number(kDefaultValue), this);
    f.PreferBrightValue->setObjectName(QStringLiteral("PreferBrightValue"));
    f.PreferBrightValue->setGeometry(178, 0, 33, 18);
    f.PreferBrightValue->setAlignment(Qt::AlignCenter);
    f.PreferBrightValue->setValidator(new QIntValidator(0, kDefaultMaximum, this));

    f.PreferTipsButton1 = new TipsToolButton(this);
    f.PreferTipsButton1->setObjectName(QStringLiteral("PreferTipsButton1"));
    f.PreferTipsButton1->setGeometry(150, 0, 24, 24);
    f.PreferTipsButton1->setText(QString());

    f.PreferBrightSlider = new QSlider(Qt::Horizontal, this);
    f.PreferBrightSlider->setObjectName(QStringLiteral("PreferBrightSlider"));
    f.PreferBrightSlider->setGeometry(0, 29, 200, 26);
    f.PreferBrightSlider->setRange(0, kDefaultMaximum);
    f.PreferBrightSlider->setSingleStep(1);
    f.PreferBrightSlider->setPageStep(1);
    f.PreferBrightSlider->setValue(kDefaultValue);

    f.PreferBrightValue1 = PlaceLabel(this, "PreferBrightValue1", { 4, 49, 21, 17 }, QStringLiteral("0"));
    f.PreferBrightValue2 = PlaceLabel(this, "PreferBrightValue2", { 48, 49, 21, 17 }, QStringLiteral("25"));
    f.PreferBrightValue3 = PlaceLabel(this, "PreferBrightValue3", { 138, 49, 20, 17 }, QStringLiteral("75"),
                                      Qt::AlignCenter);
    f.PreferBrightValue4 = PlaceLabel(this, "PreferBrightValue4", { 178, 49, 22, 17 },
                                      QString::number(kDefaultMaximum), Qt::AlignCenter);

    f.PreferBrightSub = Place<QPushButton>(this, "PreferBrightSub", { 84, 57, 19, 16 });
    f.PreferBrightSub->setLayoutDirection(Qt::RightToLeft);
    f.PreferBrightAdd = Place<QPushButton>(this, "PreferBrightAdd", { 105, 57, 19, 16 });

    // Binds the on_<object name>_<signal> slots, so the children must exist and carry their names
    // by now; a renamed child or slot loses its connection. The start value was set before this,
    // so it reached no slot, which is why the box got its own 50.
    QMetaObject::connectSlotsByName(this);
    f.PreferTipsButton1->hide();
}

VegaSettingQSlider::~VegaSettingQSlider() = default;

int VegaSettingQSlider::GetValue() const
{
    return m_pForm->PreferBrightSlider->value();
}

int VegaSettingQSlider::GetTipsButtonX() const
{
    return m_pForm->PreferTipsButton1->x();
}

void VegaSettingQSlider::SetMidTicksVisible(bool visible)
{
    // These texts stay 25 and 75 whatever SetMaximum sets, so they suit a range of 0 to 100.
    m_pForm->PreferBrightValue2->setVisible(visible);
    m_pForm->PreferBrightValue3->setVisible(visible);
}

void VegaSettingQSlider::SetMaximum(int max)
{
    // A present value above max is pulled down by the slider, which notifies as a user's change
    // does: at 80, a max of 50 puts 50 in the box and emits it.
    m_pForm->PreferBrightSlider->setMaximum(max);
    const QValidator* old = m_pForm->PreferBrightValue->validator();
    m_pForm->PreferBrightValue->setValidator(new QIntValidator(0, max, this));
    // The line edit does not own its validator; without this, replaced ones would pile up until
    // this widget is destroyed.
    delete old;
    m_pForm->PreferBrightValue4->setText(QString::number(max));
}

void VegaSettingQSlider::SetTitle(const QString& title)
{
    QLabel* label = m_pForm->PreferLabel1;
    label->setText(title);
    label->adjustSize();
    // A title 80 pixels wide puts the help button at x = 90; one of 200 is cut to 160 and puts it
    // at 170.
    if (label->width() > kTitleMaxWidth)
        label->resize(kTitleMaxWidth, label->height());
    m_pForm->PreferTipsButton1->move(label->width() + kSliderTipsButtonGap, 0);
}

void VegaSettingQSlider::SetValue(int value, bool notify)
{
    QSlider* slider = m_pForm->PreferBrightSlider;
    if (value < slider->minimum() || value > slider->maximum())
        return;
    if (notify) {
        // The valueChanged slot fills the box and emits; setting the value the slider already has
        // does neither.
        slider->setValue(value);
        return;
    }
    const bool wasBlocked = slider->blockSignals(true);
    slider->setValue(value);
    // The blocked slider does not reach the slot that writes the box, so it is written here.
    m_pForm->PreferBrightValue->setText(QString::number(value));
    slider->blockSignals(wasBlocked);
}

void VegaSettingQSlider::SetTipsButtonVisible(bool visible)
{
    m_pForm->PreferTipsButton1->setVisible(visible);
}

void VegaSettingQSlider::SetTips(const QString& text, int width, int height)
{
    TipsToolButton* button = m_pForm->PreferTipsButton1;
    button->show();
    // The button keeps text and size until its note is made, so this works before the first press.
    button->SetTipsText(text, false);
    button->SetTipsSize(width, height);
}

void VegaSettingQSlider::on_PreferBrightSlider_valueChanged(int value)
{
    // setText does not emit textEdited, so this does not loop back into the box's slot.
    m_pForm->PreferBrightValue->setText(QString::number(value));
    if (!m_pForm->PreferBrightSlider->signalsBlocked())
        emit QSliderValueChanged(value);
}

void VegaSettingQSlider::on_PreferBrightSub_clicked()
{
    Step(-1);
}

void VegaSettingQSlider::on_PreferBrightAdd_clicked()
{
    Step(1);
}

void VegaSettingQSlider::Step(int delta)
{
    QSlider* slider = m_pForm->PreferBrightSlider;
    const int value = slider->value() + delta;
    // At 100 of 100, plus gives 101: the slider stays and nothing is emitted.
    if (value >= slider->minimum() && value <= slider->maximum())
        slider->setValue(value);
}

void VegaSettingQSlider::on_PreferBrightSlider_sliderReleased()
{
    // This may repeat the value the last drag step sent, so listeners must accept the same value
    // twice.
    emit QSliderValueChanged(m_pForm->PreferBrightSlider->value());
}

void VegaSettingQSlider::on_PreferBrightValue_textEdited(const QString& arg1)
{
    // One leading zero goes per edit: "05" shows as "5".
    if (arg1.startsWith(u'0') && arg1.size() >= 2)
        m_pForm->PreferBrightValue->setText(arg1.mid(1));
    bool ok = false;
    int value = arg1.toInt(&ok, 10);
    // An emptied box counts as 0 but stays empty, ready for the next digit.
    if (!ok)
        value = 0;
    QSlider* slider = m_pForm->PreferBrightSlider;
    // The validator lets a number of the maximum's length through even when it is larger
    // ("101" for 0..100): such a value is taken as the maximum, in the box too, so that no
    // value outside the range reaches the listeners.
    const int bounded = qBound(slider->minimum(), value, slider->maximum());
    if (bounded != value) {
        value = bounded;
        m_pForm->PreferBrightValue->setText(QString::number(value));
    }
    // Unblocked, the valueChanged slot would emit a second time and write "0" into a box the user
    // has just emptied.
    const bool wasBlocked = slider->blockSignals(true);
    slider->setValue(value);
    slider->blockSignals(wasBlocked);
    emit QSliderValueChanged(value);
}
