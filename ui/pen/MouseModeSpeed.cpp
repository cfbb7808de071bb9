/*
 * Lays out a modal dialog with one slider whose position is the speed itself, with no conversion.
 * The caller sets the speed, runs exec and reads the slider afterwards, which works because
 * accepting only hides the dialog and the object lives on.
 */
#include "ui/pen/MouseModeSpeed.h"

#include "ui/language/LanguageText.h"
#include "ui/widgets/FormBuilder.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <algorithm>

namespace {

const QSize kMouseModeSpeedSize(484, 336);

} // namespace

MouseModeSpeed::MouseModeSpeed(QWidget* parent) : PentabletDialog(parent)
{
    setObjectName(QStringLiteral("MouseModeSpeed"));
    resize(kMouseModeSpeedSize);
    auto* frame = FormBuilder::Place<QWidget>(this, "MouseModeSpeedWidget", {10, 10, 464, 316});
    auto* titleBand = FormBuilder::Place<QWidget>(frame, "MouseModeSpeedTitleWidget", {0, 0, 467, 74});
    m_pTitle = FormBuilder::Place<QLabel>(titleBand, "MouseModeSpeedtitle", {31, 32, 391, 20});
    auto* content = FormBuilder::Place<QWidget>(frame, "MouseModeSpeedcontent", {31, 72, 404, 143});
    m_pSlider = FormBuilder::Place<QSlider>(content, "SensitivitySlider", {42, 60, 320, 22});
    m_pSlider->setOrientation(Qt::Horizontal);
    m_pSlider->setRange(kSlowest, kFastest);
    // Qt's default page step of 10 would jump across the whole range of 1 to 9 at once.
    m_pSlider->setPageStep(1);
    m_pSlider->setValue(kInitialSpeed);
    m_pSlider->setTickPosition(QSlider::TicksBelow);
    m_pLow = FormBuilder::PlaceLabel(content, "label_lowSpeed", {42, 76, 160, 28}, QStringLiteral("Low"));
    m_pFast = FormBuilder::PlaceLabel(content, "label_FastSpeed", {203, 76, 160, 28}, QStringLiteral("High"),
                                      Qt::AlignRight | Qt::AlignVCenter);
    m_pOk = FormBuilder::PlaceButton(frame, "MouseModeSpeed_ok", {297, 242, 138, 40}, QStringLiteral("OK"));
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    SetShadowEffect(frame);

    // The title is joined from two texts; with the English ones it reads "Mouse Mode-Speed".
    m_pTitle->setText(LanguageText(QStringLiteral("LargePen.MouseMode"), QStringLiteral("Mouse Mode"))
                      + QLatin1Char('-') + LanguageText(QStringLiteral("LargePen.Speed"), QStringLiteral("Speed")));
    LanguageTextKeepForm(m_pLow, QStringLiteral("LargePen.Slow"));
    LanguageTextKeepForm(m_pFast, QStringLiteral("LargePen.Fast"));
    LanguageTextKeepForm(m_pOk, QStringLiteral("Common.ok"));
}

void MouseModeSpeed::SetMouseSpeed(short speed)
{
    // A short is compared with int limits, so the type is given to std::clamp. A speed of 0
    // becomes 1, and 12 becomes 9.
    m_pSlider->setValue(std::clamp<int>(speed, kSlowest, kFastest));
}

int MouseModeSpeed::GetMouseSpeed() const
{
    return m_pSlider->value();
}
