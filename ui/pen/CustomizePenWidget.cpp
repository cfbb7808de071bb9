/*
 * Wraps a label and a check box into one row and forwards the box's state changes together with
 * the row's number, so that one slot can serve several rows.
 */
#include "ui/pen/CustomizePenWidget.h"

#include "ui/widgets/FixLengTextLabel.h"
#include "ui/widgets/FormBuilder.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QtDebug>

CustomizePenWidget::CustomizePenWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CustomizePenWidget"));
    resize(kWidth, kHeight);
    auto* frame = FormBuilder::Place<QWidget>(this, "CustomizePenWidget2", {0, 0, kWidth, kHeight});
    m_pLabel = FormBuilder::Place<FixLengTextLabel>(frame, "PenTiltLabel", {13, 12, 170, 25});
    m_pCheckBox = FormBuilder::Place<QCheckBox>(frame, "CustomizePenCheckBox", {186, 14, 40, 18});
    m_pCheckBox->setIconSize(QSize(40, 18));
    m_pCheckBox->setText(QString());
    connect(m_pCheckBox, &QCheckBox::stateChanged, this, &CustomizePenWidget::on_CustomizePenCheckBox_stateChanged);
}

void CustomizePenWidget::SetChecked(bool checked)
{
    // Without the blocker setChecked would emit stateChanged and a value loaded from a record
    // would be reported like a user's click. The blocker restores the former state when it goes
    // out of scope.
    const QSignalBlocker blocker(m_pCheckBox);
    m_pCheckBox->setChecked(checked);
}

bool CustomizePenWidget::IsChecked() const
{
    return m_pCheckBox->isChecked();
}

void CustomizePenWidget::SetItemText(const QString& text)
{
    m_pLabel->SetFixLengText(text);
}

void CustomizePenWidget::on_CustomizePenCheckBox_stateChanged(int arg1)
{
    qInfo() << "CustomizePenCheckBoxChange" << nActionNum << arg1;
    emit CustomizePenCheckBoxChange(nActionNum, arg1);
}
